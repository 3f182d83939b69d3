// app/ping/install.h: the usage-statistics request. At each start the program
// tells the statistics endpoint once that it was installed, or that its version
// changed; a file in the statistics folder remembers the install id and the last
// version reported. Nothing of it is shown to the user, and no failure of it
// stops or holds up the program.
//
// Nothing is read, written or sent unless there is a URL: the endpoint built in
// (empty unless the build sets one) or the one that CLIVO_STATS_URL names. The
// URL is decided before anything touches the disk. In script mode a URL alone is
// not enough: the state then needs a folder named by CLIVO_DATA.
//
// Everything here runs on the UI thread; the HTTP request and the architecture
// probe run on the host's workers and hand their results back through its
// event queue.
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/tasks/request_callbacks.h"

namespace app {

// The contents of stats.json.
struct StatsState {
    quorin::Str id;        // the install id; empty when there is none
    quorin::Str reported;  // the last version whose request succeeded; empty when none
};

// What carries one request from the start to its response. Boxed; the state is
// shared with the response, which reads the id from it.
struct StatsRequest {
    quorin::Str url;                                // the endpoint, or a file:// URL
    quorin::Closure<void(quorin::Str)> completion;  // gets the outcome, does nothing
    quorin::Str folder;                             // the statistics folder
    quorin::Box<StatsState> state;
    quorin::Str type;  // "install" or "update"
    quorin::Str app;   // "clivo"
    quorin::Str os;    // stats_value of the runtime's OS name
    quorin::Str version;
};

// What the response needs: the request's completion, folder, state, type and
// version.
struct StatsResponse {
    quorin::Closure<void(quorin::Str)> completion;
    quorin::Str folder;
    quorin::Box<StatsState> state;
    quorin::Str type;
    quorin::Str version;
};

// ---- The helpers ----

// Empty when the folder is empty; else the folder's "stats.json".
quorin::Str stats_state_path(const quorin::Str& folder);
// Writes {"id":…,"reported":…} as compact JSON, replacing the file whole; false
// when there is no path or the write fails.
bool write_stats_state(const quorin::Str& folder, const quorin::Str& id,
                       const quorin::Str& reported);
// The folder's state: the file's id and reported only when its text is a JSON
// object whose "id" and "reported" are strings or missing and whose id passes
// is_install_id; both empty otherwise (a missing file included, and anything
// but a regular file of at most 64 KiB, which is refused unread: a pipe there
// never holds the start).
StatsState read_stats_state(const quorin::Str& folder);
// From 16 to 64 characters, each a hexadecimal digit of either case or "-".
bool is_install_id(const quorin::Str& text);
// A new id: 32 random lower-case hexadecimal digits in groups of 8, 4, 4, 4 and
// 12 joined by "-".
quorin::Str new_install_id();
// A value made safe for the query: trimmed, at most 32 characters, each one
// outside letters, digits and "._+-" turned into "-"; "unknown" when nothing is
// left.
quorin::Str stats_value(const quorin::Str& text);
// A processor architecture's name made uniform: "arm64", "x86_64", or the
// stats_value of the trimmed, lower-cased name.
quorin::Str normalize_arch(const quorin::Str& text);

// ---- Deciding, before the disk is touched ----

// What the start reads from the process, handed in so that each can be chosen.
struct StatsInputs {
    quorin::Str version;                // the application's version
    std::optional<quorin::Str> script;  // QUORIN_SCRIPT: present, even empty, in script mode
    std::optional<quorin::Str> url;     // CLIVO_STATS_URL
    std::optional<quorin::Str> data;    // CLIVO_DATA
    quorin::Str endpoint;               // the endpoint built in; empty by default
};

// Where a due request would go and where its state would lie.
struct StatsPlan {
    quorin::Str version;
    quorin::Str url;
    quorin::Str data;     // CLIVO_DATA when set and not empty: made with its parents
    bool script = false;  // script mode: without `data` there is no folder
};

// The endpoint the build sets (CLIVO_STATS_ENDPOINT); empty by default.
quorin::Str built_in_stats_endpoint();
// The inputs of this process: app_info's version, the environment and the
// built-in endpoint. The URL's variable is named after the app: "CLIVO_STATS_URL".
StatsInputs stats_inputs();
// Nothing, and nothing may be touched, in script mode without a URL of the
// environment, or when there is no URL at all.
std::optional<StatsPlan> plan_stats_request(const StatsInputs& inputs);

// The statistics folder of a plan: CLIVO_DATA (made when missing; a failure
// shows later as a failed write), else none in script mode, else the
// application's data folder.
quorin::Str stats_folder(const StatsPlan& plan);
// The rest of the start before the architecture is known: the state is read, a
// new id is written at once when there is none, and the request is made.
// Nothing when the version or the folder is missing, when this version has been
// reported, or when the new id can't be written.
std::optional<quorin::Box<StatsRequest>> prepare_stats_request(const StatsPlan& plan);

// ---- The request and its answer ----

// The whole statistics part of a start with these inputs: plan, prepare, then
// start_stats_request. Returns at once; the probe and the request finish on
// later drains.
void send_stats_request_if_due(const StatsInputs& inputs);
// The architecture, then the request. On Windows it comes from the environment
// (PROCESSOR_ARCHITEW6432, else PROCESSOR_ARCHITECTURE); elsewhere from the
// output of /usr/bin/uname -m, and a probe that can't run sends "unknown".
void start_stats_request(const quorin::Box<StatsRequest>& request);

// The URL asked for: a file:// URL unchanged; else the endpoint with the query
// app, type, id, v, os and arch, and for an update prev, after "?", or after "&"
// when the endpoint's URL has a query of its own.
quorin::Str stats_request_url(const StatsRequest& request, const quorin::Str& arch);
// Starts the GET of stats_request_url, following no redirect and asking for no
// compression (the endpoint is ours); its answer comes to on_stats_response.
void send_stats_ping(const quorin::Box<StatsRequest>& request, const quorin::Str& arch);
// The HTTP callback: ok is 200 <= status < 300 with no error (a body the host
// broke off) and no content encoding but "identity" (a plain answer).
void stats_response_status(const StatsResponse& response, const quorin::HttpResponse& reply);
// On ok the state records the version (the write's result is not looked at) and
// the completion gets the type; otherwise it gets "failed" and nothing changes.
void on_stats_response(const StatsResponse& response, int64_t status, bool ok);

// The architecture probe's callbacks: the first line that is not the host's
// "error:" report goes into the cell; at the exit, whatever its code, the
// request is sent with that architecture.
void on_uname_output(const quorin::Box<quorin::Str>& cell, const quorin::Str& line);
void on_uname_exit(const quorin::Box<StatsRequest>& request, const quorin::Box<quorin::Str>& cell,
                   int64_t code);
// The completion: does nothing with the outcome.
void stats_ping_done(const quorin::Str& outcome);

}  // namespace app
