// app/ping/install.cpp: the usage-statistics request. The order matters: the URL
// is decided first, and only a due request reads, makes or writes anything.
#include "app/ping/install.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/map.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/stdlib/data_dir.h"
#include "quorin-runtime/stdlib/environment.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/stdlib/paths.h"
#include "quorin-runtime/stdlib/random.h"
#include "quorin-runtime/ui/app/net/http.h"
#include "quorin-runtime/ui/app/tasks/process.h"

#ifndef CLIVO_STATS_ENDPOINT
// With no endpoint set by the build, the built-in endpoint is empty. plan_stats_request then finds
// no URL unless CLIVO_STATS_URL gives one.
#define CLIVO_STATS_ENDPOINT ""
#endif

namespace app {

using quorin::Box;
using quorin::Str;

namespace {

// Letters, digits and "._+-" pass into a query value as they are. stats_value turns any other
// character into "-".
constexpr std::string_view value_characters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._+-";
// Install ids may use hexadecimal digits of either case and "-"; is_install_id checks each
// character against this list.
constexpr std::string_view id_characters = "0123456789abcdefABCDEF-";
constexpr int64_t max_value_length = 32;

// The text of a JSON member that must be a string when present: nothing when it
// is of another type, the empty text when it is missing.
std::optional<Str> optional_string(const quorin::JsonValue* object, const Str& key)
{
    // A missing member yields the empty text, so a file without "reported" still gives an id with
    // nothing reported. A member that is not a string yields nothing from json_as_string.
    const quorin::JsonValue* member = quorin::json_get(object, key);
    if (member == nullptr)
        return Str();
    return quorin::json_as_string(member);
}

}  // namespace

// ---- The helpers ----

Str stats_state_path(const Str& folder)
{
    // An empty folder means there is no statistics folder, for example in script mode without
    // CLIVO_DATA. The empty path then stops both reading and writing.
    if (folder.empty())
        return Str();
    return quorin::path_join(folder, "stats.json"_s);
}

bool write_stats_state(const Str& folder, const Str& id, const Str& reported)
{
    const Str path = stats_state_path(folder);
    if (path.empty())
        return false;
    quorin::JsonRoot object = quorin::json_new_object();
    quorin::json_set(object.get(), "id"_s, quorin::json_new_string(id));
    quorin::json_set(object.get(), "reported"_s, quorin::json_new_string(reported));
    // The object is written as compact JSON, replacing the whole file. Its result is the caller's
    // only sign that the id was kept.
    return quorin::write_text(path, quorin::json_stringify(std::move(object), false));
}

StatsState read_stats_state(const Str& folder)
{
    const Str path = stats_state_path(folder);
    if (path.empty())
        return {};
    // Read at every start: a pipe put in its place must not hold the start, nor
    // a device fill the memory.
    constexpr int64_t max_state_bytes = 64 << 10;
    // The limit is 64 << 10 = 65536 bytes. The read returns no text for a file past it or one that
    // can't be read, and that yields an empty state.
    const quorin::TextFile file = quorin::read_text_file(path, max_state_bytes);
    if (!file.text)
        return {};
    const quorin::JsonRoot root = quorin::json_parse(*file.text);
    if (quorin::json_type(root.get()) != quorin::json_type_object)
        return {};
    std::optional<Str> id = optional_string(root.get(), "id"_s);
    std::optional<Str> reported = optional_string(root.get(), "reported"_s);
    // A missing id comes back as the empty text, which fails is_install_id, so the whole state is
    // dropped. A missing reported keeps the id with nothing reported.
    if (!id || !reported || !is_install_id(*id))
        return {};
    return {std::move(*id), std::move(*reported)};
}

bool is_install_id(const Str& text)
{
    // new_install_id makes 32 digits plus 4 hyphens, 36 characters, within these bounds.
    if (text.size() < 16 || text.size() > 64)
        return false;
    for (const char c : text.view()) {
        if (id_characters.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

Str new_install_id()
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // A hyphen goes before digits 8, 12, 16 and 20, giving groups of 8, 4, 4, 4 and 12.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            id += '-';
        id += digits[size_t(quorin::random_int(0, 16))];
    }
    return Str(id);
}

Str stats_value(const Str& text)
{
    const Str trimmed = quorin::str_trim(text);
    std::string value;
    for (const char c : trimmed.view()) {
        // The limit counts bytes kept, checked before each byte. At 32 the rest of the text is cut
        // off.
        if (int64_t(value.size()) == max_value_length)
            break;
        const auto byte = static_cast<unsigned char>(c);
        // A UTF-8 continuation byte has its top bits set to 10. Skipping it makes a multi-byte
        // character count once, and its first byte, which is not in the list, becomes one "-". For
        // example, "é" gives "-" and "Mac OS" gives "Mac-OS".
        if ((byte & 0xC0) == 0x80)
            continue;  // the rest of a character whose first byte was counted
        value += value_characters.find(c) != std::string_view::npos ? c : '-';
    }
    // Empty or all-space text gives "unknown", so every query value is non-empty.
    return value.empty() ? "unknown"_s : Str(value);
}

Str normalize_arch(const Str& text)
{
    const Str name = quorin::str_lower(quorin::str_trim(text));
    // Different OS spellings of one architecture report the same value: "AArch64 " and "ARM64"
    // both give "arm64", and "AMD64" gives "x86_64". Other names pass through stats_value, so
    // "i686" stays "i686".
    if (name == "arm64" || name == "aarch64")
        return "arm64"_s;
    if (name == "x86_64" || name == "amd64" || name == "x64")
        return "x86_64"_s;
    return stats_value(name);
}

// ---- Deciding ----

Str built_in_stats_endpoint()
{
    return Str(std::string_view(CLIVO_STATS_ENDPOINT));
}

StatsInputs stats_inputs()
{
    StatsInputs inputs;
    inputs.version = quorin::app_info().version;
    inputs.script = quorin::get_env("QUORIN_SCRIPT"_s);
    inputs.url =
        quorin::get_env(quorin::str_concat({quorin::str_upper("clivo"_s), "_STATS_URL"_s}));
    inputs.data = quorin::get_env("CLIVO_DATA"_s);
    inputs.endpoint = built_in_stats_endpoint();
    return inputs;
}

std::optional<StatsPlan> plan_stats_request(const StatsInputs& inputs)
{
    // An empty CLIVO_STATS_URL counts as unset and falls back to the built-in endpoint.
    const bool has_url = inputs.url && !inputs.url->empty();
    const bool script = inputs.script.has_value();
    // In script mode only a URL from the environment allows a request; the built-in endpoint alone
    // is not enough.
    if (script && !has_url)
        return std::nullopt;
    StatsPlan plan;
    plan.version = inputs.version;
    plan.url = has_url ? *inputs.url : inputs.endpoint;
    // Neither a URL nor a built-in endpoint means no request. This is checked before any folder is
    // made or file read.
    if (plan.url.empty())
        return std::nullopt;
    if (inputs.data)
        plan.data = *inputs.data;
    plan.script = script;
    return plan;
}

Str stats_folder(const StatsPlan& plan)
{
    if (!plan.data.empty()) {
        // Creating the folder is the first thing here that touches the disk, and it happens only
        // after a plan exists.
        quorin::create_dir(plan.data);  // a failure shows as a failed write
        return plan.data;
    }
    if (plan.script)
        return Str();
    return quorin::data_dir("Clivo"_s);
}

std::optional<Box<StatsRequest>> prepare_stats_request(const StatsPlan& plan)
{
    const Str folder = stats_folder(plan);
    if (plan.version.empty() || stats_state_path(folder).empty())
        return std::nullopt;

    Box<StatsState> state(read_stats_state(folder));
    Str type = "update"_s;
    // A state with an id but no reported version is one whose install request never succeeded. It
    // is sent again as "install", with the same id.
    if (state->id.empty() || state->reported.empty())
        type = "install"_s;
    else if (state->reported == plan.version)
        return std::nullopt;

    // The new id is kept at once, so it stays the same whatever becomes of the
    // request.
    if (state->id.empty()) {
        state->id = new_install_id();
        state->reported = Str();
        if (!write_stats_state(folder, state->id, Str()))
            return std::nullopt;
    }

    StatsRequest request;
    request.url = plan.url;
    request.completion =
        quorin::make_closure<void(Str)>([](Str outcome) { stats_ping_done(outcome); });
    request.folder = folder;
    // The boxed state travels with the request into the response. On success the id it holds is
    // written back together with the version.
    request.state = state;
    request.type = type;
    request.app = "clivo"_s;
    // The OS name is made query-safe here, and stats_request_url passes it through stats_value
    // once more.
    request.os = stats_value(quorin::os_name());
    request.version = plan.version;
    return Box<StatsRequest>(std::move(request));
}

// ---- The request and its answer ----

void send_stats_request_if_due(const StatsInputs& inputs)
{
    const std::optional<StatsPlan> plan = plan_stats_request(inputs);
    if (!plan)
        return;
    const std::optional<Box<StatsRequest>> request = prepare_stats_request(*plan);
    // The request is started only when one was prepared. Otherwise this start does nothing more.
    if (request)
        start_stats_request(*request);
}

void start_stats_request(const Box<StatsRequest>& request)
{
    // On Windows the architecture is read from the environment with no probe.
    // PROCESSOR_ARCHITEW6432 is tried first because, where present, it names the machine's
    // architecture rather than the process's.
    if (quorin::os_name() == "windows") {
        std::optional<Str> arch = quorin::get_env("PROCESSOR_ARCHITEW6432"_s);
        if (!arch)
            arch = quorin::get_env("PROCESSOR_ARCHITECTURE"_s);
        send_stats_ping(request, normalize_arch(arch.value_or(Str())));
        return;
    }
    // The output and exit callbacks share this box: output fills it, and exit reads it.
    const Box<Str> cell(Str{});
    quorin::run_program(
        "/usr/bin/uname"_s, quorin::Array<Str>{"-m"_s},
        quorin::make_closure<void(Str)>([cell](Str line) { on_uname_output(cell, line); }),
        quorin::make_closure<void(int64_t)>(
            [request, cell](int64_t code) { on_uname_exit(request, cell, code); }));
}

Str stats_request_url(const StatsRequest& request, const Str& arch)
{
    if (quorin::str_starts_with(request.url, "file://"_s))
        return request.url;
    // A URL that has a query of its own keeps it, and ours follows it.
    const Str join = quorin::str_contains(request.url, "?"_s) ? "&"_s : "?"_s;
    Str url =
        quorin::str_concat({request.url, join, "app="_s, request.app, "&type="_s, request.type,
                            "&id="_s, request.state->id, "&v="_s, stats_value(request.version),
                            "&os="_s, stats_value(request.os), "&arch="_s, stats_value(arch)});
    // Only an update carries prev, the last version reported; an install has none to send.
    if (request.type == "update")
        url = quorin::str_concat({url, "&prev="_s, stats_value(request.state->reported)});
    return url;
}

void send_stats_ping(const Box<StatsRequest>& request, const Str& arch)
{
    // The response keeps only what it needs after the reply. It shares the boxed state, so the id
    // it writes is the one that was sent.
    StatsResponse response{request->completion, request->folder, request->state, request->type,
                           request->version};
    quorin::HttpCallback callback = quorin::make_closure<void(quorin::HttpResponse)>(
        [response](quorin::HttpResponse reply) { stats_response_status(response, reply); });
    // The endpoint is ours: it answers where it is asked, in plain JSON, so a
    // redirect is followed nowhere and no compression is asked for.
    const quorin::HttpOptions plain{.follow_redirects = false, .accept_encodings = false};
    quorin::http_request(stats_request_url(*request, arch), "GET"_s, quorin::Map<Str, Str>(), Str(),
                         std::move(callback), plain);
}

void stats_response_status(const StatsResponse& response, const quorin::HttpResponse& reply)
{
    // A body broken off (past the host's limit) is no answer, and an encoded
    // one is not the plain JSON asked for.
    const std::optional<Str> encoding = reply.headers.get("content-encoding"_s);
    const bool plain =
        !encoding || encoding->empty() || quorin::str_lower(*encoding) == "identity"_s;
    // Any status outside 200–299, any error, or an encoding other than identity counts as a
    // failure. A failure leaves stats.json as it is, so the next start tries again.
    const bool ok = reply.status >= 200 && reply.status < 300 && reply.error.empty() && plain;
    on_stats_response(response, reply.status, ok);
}

void on_stats_response(const StatsResponse& response, int64_t /*status*/, bool ok)
{
    if (!ok) {
        response.completion("failed"_s);
        return;
    }
    // Recording this version makes prepare_stats_request return nothing on later starts with the
    // same version.
    write_stats_state(response.folder, response.state->id, response.version);
    response.completion(response.type);
}

void on_uname_output(const Box<Str>& cell, const Str& line)
{
    // Only the first useful line is kept; later lines and the host's "error:" lines are ignored.
    if (cell->empty() && !quorin::str_starts_with(line, "error:"_s))
        *cell = line;
}

void on_uname_exit(const Box<StatsRequest>& request, const Box<Str>& cell, int64_t /*code*/)
{
    // The exit code is not checked. An empty cell becomes "unknown" through normalize_arch, so the
    // ping is still sent.
    send_stats_ping(request, normalize_arch(*cell));
}

// The outcome ("install", "update" or "failed") is not used.
void stats_ping_done(const Str& /*outcome*/) {}

}  // namespace app
