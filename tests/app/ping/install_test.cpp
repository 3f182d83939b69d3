// The usage-statistics request up to the moment it is sent: the value and id
// helpers, the state file, the URLs, and which environments read, make, write
// and ask for what. Each case runs in a fresh folder with HOME and
// XDG_DATA_HOME pointing into it, so the data folder is the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <vector>

#include "app/ping/install.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/net/http.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "tests/quorin-runtime/stdlib/confined_child.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/app/net/loopback_server.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using quorin::Box;
using quorin::Str;
using quorin::testing_support::ScopedEnv;
using quorin::testing_support::TempFolder;

// A valid id that mixes upper- and lower-case hex, so it passes is_install_id but never matches
// the all-lower-case shape of new_install_id; the state tests use this to tell a kept id from a
// newly made one.
constexpr const char* valid_id = "0123abcd-4567-89ef-ABCD-0123456789ab";

// Reads the whole file as raw bytes; a missing or unreadable file gives an empty string, which the
// tests use as "nothing written".
std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is closed and flushed at the end of this statement, before the
// code under test reads the file.
void put_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A request whose id, type and reported are given; nothing here sends it.
StatsRequest request_of(const std::string& type, const std::string& reported)
{
    // The URL, app, os and version are fixed so the URL tests can compare whole strings; the arch
    // is passed separately to stats_request_url.
    StatsRequest request;
    request.url = Str("https://127.0.0.1/v1/ping");
    request.state = Box<StatsState>(StatsState{Str(valid_id), Str(reported)});
    request.type = Str(type);
    request.app = Str("clivo");
    request.os = Str("linux");
    request.version = Str("0.2.0");
    return request;
}

TEST(PingInstall, StatsValueKeepsSafeCharactersOnly)
{
    // Each row is an input and the value stats_value must give. Outer spaces are trimmed, inner
    // spaces and '/' become '-', the result is cut to 32 characters, and an empty or all-blank
    // input gives "unknown". Each non-ASCII UTF-8 character, whatever its byte count, becomes a
    // single '-', so the 3-byte euro and the 4-byte emoji give "--". '.', '+' and '_' are kept.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" a b/c ", "a-b-c"},
        {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "abcdefghijklmnopqrstuvwxyz012345"},
        {"   ", "unknown"},
        {"", "unknown"},
        {"\xC3\xA9"
         "1",
         "-1"},
        {"1.0+b1", "1.0+b1"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80_", "--_"},
    };
    // The input is streamed on failure so the failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(stats_value(Str(c.in)).std_string(), c.out) << '"' << c.in << '"';
}

TEST(PingInstall, NormalizeArchGivesUniformNames)
{
    // AMD64 and x64 both map to x86_64, and aarch64 (after trimming) and ARM64 both map to arm64.
    // Other names are lower-cased with spaces turned to '-', so x86 and i686 stay distinct, and an
    // empty name gives "unknown".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"AMD64", "x86_64"},  {"x64", "x86_64"},
        {"x86_64", "x86_64"}, {" aarch64 ", "arm64"},
        {"ARM64", "arm64"},   {"x86", "x86"},
        {"i686", "i686"},     {"Power Macintosh", "power-macintosh"},
        {"", "unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalize_arch(Str(c.in)).std_string(), c.out) << '"' << c.in << '"';
}

TEST(PingInstall, InstallIdsAreCheckedByLengthAndCharacters)
{
    // The rows mark the length bounds: 15 fails, 16 passes, 64 passes and 65 fails. Only the
    // character set is checked, not the shape, so 64 dashes pass, "0123ABCDEF-abcdef-99" passes,
    // and a single 'g' fails.
    const struct {
        std::string id;
        bool valid;
    } cases[] = {
        {std::string(15, 'a'), false},
        {std::string(16, 'a'), true},
        {std::string(64, '-'), true},
        {std::string(65, 'a'), false},
        {std::string(20, 'a') + "g", false},
        {"0123ABCDEF-abcdef-99", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_install_id(Str(c.id)), c.valid) << c.id;

    // New ids must have the lower-case 8-4-4-4-12 shape. Drawing 1000 of them checks that each one
    // has that shape and is also accepted by the validator.
    const std::regex shape("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$");
    for (int i = 0; i < 1000; ++i) {
        const std::string id = new_install_id().std_string();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        ASSERT_TRUE(is_install_id(Str(id)));
    }
}

TEST(PingInstall, StateFileIsReadOnlyWhenWholeAndValid)
{
    TempFolder dir;
    const Str folder(dir.path());
    // With no folder there is no path, and a folder without stats.json reads as an empty state
    // rather than an error.
    EXPECT_EQ(stats_state_path(Str()).std_string(), "");
    EXPECT_EQ(read_stats_state(folder).id.std_string(), "") << "a missing file";

    const std::string id = valid_id;
    // Every text here must give an empty id and an empty reported value. These are non-objects,
    // fields of the wrong type (a numeric "reported" voids a valid id too), a 15-character id, and
    // JSON cut off before its closing brace.
    const char* no_state[] = {
        "",
        "null",
        "[]",
        "{\"id\":5}",
        "{\"id\":\"0123abcd-4567-89ef-ABCD-0123456789ab\",\"reported\":7}",
        "{\"id\":\"aaaaaaaaaaaaaaa\",\"reported\":\"0.2.0\"}",
        "{\"id\":\"0123abcd-4567-89ef-ABCD-0123456789ab\"",
    };
    for (const char* text : no_state) {
        put_file(dir / "stats.json", text);
        const StatsState state = read_stats_state(folder);
        EXPECT_EQ(state.id.std_string(), "") << text;
        EXPECT_EQ(state.reported.std_string(), "") << text;
    }

    // A missing "reported" field is accepted and reads as empty, so the id is kept.
    put_file(dir / "stats.json", "{\"id\":\"" + id + "\"}");
    StatsState state = read_stats_state(folder);
    EXPECT_EQ(state.id.std_string(), id);
    EXPECT_EQ(state.reported.std_string(), "");

    ASSERT_TRUE(write_stats_state(folder, Str(id), Str("0.2.0")));
    // The written form is compact JSON with the id first, then reported, and no trailing newline.
    EXPECT_EQ(file_text(dir / "stats.json"), "{\"id\":\"" + id + "\",\"reported\":\"0.2.0\"}");
    state = read_stats_state(folder);
    EXPECT_EQ(state.reported.std_string(), "0.2.0");

    // An empty folder fails. A folder that does not exist is not created, so that write fails too.
    EXPECT_FALSE(write_stats_state(Str(), Str(id), Str("0.2.0")));
    EXPECT_FALSE(write_stats_state(Str(dir / "missing"), Str(id), Str("0.2.0")));
}

TEST(PingInstall, RequestUrlCarriesTheQuery)
{
    // The query order is app, type, id, v, os, arch. "prev" is added only for an update, after
    // arch, and carries the reported version.
    const std::string query = std::string("https://127.0.0.1/v1/ping?app=clivo&type=install&id=") +
                              valid_id + "&v=0.2.0&os=linux&arch=x86_64";
    EXPECT_EQ(stats_request_url(request_of("install", ""), Str("x86_64")).std_string(), query);

    std::string update = query + "&prev=0.1.0";
    // The first "install" in the string is the one in type=install, since the endpoint path does
    // not contain that word.
    update.replace(update.find("install"), 7, "update");
    EXPECT_EQ(stats_request_url(request_of("update", "0.1.0"), Str("x86_64")).std_string(), update);

    // An endpoint with a query of its own keeps it; ours follows after "&".
    StatsRequest keyed = request_of("install", "");
    keyed.url = Str("https://127.0.0.1/v1/ping?key=abc");
    std::string joined = query;
    // Where the endpoint already has a query, our fields start after "?key=abc&" instead of after
    // "?".
    joined.replace(joined.find("?app="), 5, "?key=abc&app=");
    EXPECT_EQ(stats_request_url(keyed, Str("x86_64")).std_string(), joined);

    // A file: URL is returned unchanged, with no query added.
    StatsRequest file = request_of("install", "");
    file.url = Str("file:///home/a/ok.txt");
    EXPECT_EQ(stats_request_url(file, Str("x86_64")).std_string(), "file:///home/a/ok.txt");
}

TEST(PingInstall, InputsComeFromTheNamedVariables)
{
    // ScopedEnv sets or, given nullopt, unsets a variable for the scope. An empty value still
    // counts as set.
    ScopedEnv script("QUORIN_SCRIPT", "");
    ScopedEnv url("CLIVO_STATS_URL", "file:///a");
    ScopedEnv data("CLIVO_DATA", std::nullopt);
    StatsInputs inputs = stats_inputs();
    EXPECT_TRUE(inputs.script.has_value()) << "present, though empty";
    EXPECT_EQ(inputs.url.value_or(Str()).std_string(), "file:///a");
    EXPECT_FALSE(inputs.data.has_value());
    EXPECT_EQ(inputs.endpoint, built_in_stats_endpoint());
}

// One start of the program in an environment: the request it would send, if any.
std::optional<Box<StatsRequest>> start(const StatsInputs& inputs)
{
    // A plan of nullopt means this environment never sends. The cases below show that nothing is
    // created on disk in that case.
    const std::optional<StatsPlan> plan = plan_stats_request(inputs);
    if (!plan)
        return std::nullopt;
    return prepare_stats_request(*plan);
}

TEST(PingInstall, EnvironmentDecidesWhatIsTouchedAndSent)
{
    const std::string endpoint = "https://127.0.0.1:9/v1/ping";
    const std::string url = "http://127.0.0.1:9/v1/ping";
    // In script mode (script set, even empty), the built-in endpoint is ignored, and a request
    // needs both a non-empty URL and a data folder. Outside script mode the built-in endpoint is
    // needed unless URL and data are both given, in which case the URL wins. The endpoint's folder
    // is XDG_DATA_HOME/Clivo.
    const struct {
        const char* name;
        std::optional<std::string> script, url, data;  // data is a name inside the folder
        std::string endpoint;
        // url.c_str() and endpoint.c_str() point into strings that live until the end of the test,
        // so the table can keep raw pointers.
        const char* sent;    // the URL asked for; null: no request
        const char* folder;  // where stats.json is written; null: nowhere
    } cases[] = {
        {"script mode with neither variable", "", {}, {}, endpoint, nullptr, nullptr},
        {"script mode with a script path", "a.script", {}, {}, endpoint, nullptr, nullptr},
        {"script mode with an empty URL", "", "", {}, endpoint, nullptr, nullptr},
        {"script mode with the URL alone", "", url, {}, endpoint, nullptr, nullptr},
        {"script mode with CLIVO_DATA alone", "", {}, "stats", endpoint, nullptr, nullptr},
        {"script mode with both", "", url, "stats/inner", "", url.c_str(), "stats/inner"},
        {"interactive without an endpoint", {}, {}, {}, "", nullptr, nullptr},
        {"interactive with CLIVO_DATA but no URL", {}, "", "stats", "", nullptr, nullptr},
        {"interactive with the endpoint", {}, {}, {}, endpoint, endpoint.c_str(), "xdg/Clivo"},
        {"interactive with both", {}, url, "stats", endpoint, url.c_str(), "stats"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ScopedEnv home("HOME", dir / "home");
        ScopedEnv xdg("XDG_DATA_HOME", dir / "xdg");
        StatsInputs inputs;
        inputs.version = Str("0.2.0");
        if (c.script)
            inputs.script = Str(*c.script);
        if (c.url)
            inputs.url = Str(*c.url);
        // The data folder is given inside the temporary folder but not created. "stats/inner"
        // checks that missing parent folders are made.
        if (c.data)
            inputs.data = Str(dir / *c.data);
        inputs.endpoint = Str(c.endpoint);

        const std::optional<Box<StatsRequest>> request = start(inputs);
        // A request is expected exactly when the row names a URL. When there is none, the early
        // check below also covers the case with no request.
        ASSERT_EQ(request.has_value(), c.sent != nullptr);
        if (c.folder == nullptr) {
            // Nothing made: no data folder, and CLIVO_DATA's folder not created.
            EXPECT_TRUE(fs::is_empty(dir.path()));
            continue;
        }
        const Box<StatsRequest>& r = *request;
        EXPECT_EQ(r->url.std_string(), c.sent);
        // A fresh folder has no state, so every request made here is an install.
        EXPECT_EQ(r->type.std_string(), "install");
        EXPECT_EQ(r->folder.std_string(), dir / c.folder);
        // The state is written before the request is returned, with reported left empty until an
        // answer succeeds.
        EXPECT_EQ(file_text(dir / c.folder + "/stats.json"),
                  "{\"id\":\"" + r->state->id.std_string() + "\",\"reported\":\"\"}");
        // HOME is never used to find the data folder, and XDG_DATA_HOME is created only when it is
        // the folder chosen.
        EXPECT_FALSE(fs::exists(dir / "home"));
        EXPECT_EQ(fs::exists(dir / "xdg"), std::string(c.folder) == "xdg/Clivo");
    }
}

TEST(PingInstall, StateDecidesTheRequestFromStartToStart)
{
    const std::string id = valid_id;
    const std::string fifteen(15, 'a');
    const struct {
        const char* name;
        std::optional<std::string> file;
        // For a state that reports this very version, no request is made and the file's content
        // and time must stay as they were.
        const char* type;  // null: nothing is sent and the file is untouched
        bool same_id;
        const char* prev;
    } cases[] = {
        {"no file", {}, "install", false, ""},
        {"an install that never succeeded", "{\"id\":\"" + id + "\",\"reported\":\"\"}", "install",
         true, ""},
        {"this version reported", "{\"id\":\"" + id + "\",\"reported\":\"0.2.0\"}", nullptr, true,
         ""},
        {"an earlier version reported", "{\"id\":\"" + id + "\",\"reported\":\"0.1.0\"}", "update",
         true, "0.1.0"},
        {"an id too short", "{\"id\":\"" + fifteen + "\",\"reported\":\"0.2.0\"}", "install", false,
         ""},
        {"an id holding a g", "{\"id\":\"" + id + "g\",\"reported\":\"0.2.0\"}", "install", false,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "stats.json";
        if (c.file)
            put_file(path, *c.file);
        // With no file there is no time to compare; the default value is never used, because that
        // row sends.
        const auto before = c.file ? fs::last_write_time(path) : fs::file_time_type();

        StatsInputs inputs;
        inputs.version = Str("0.2.0");
        // An empty script together with URL and data selects script mode with a URL, so the
        // planned request depends only on the state file.
        inputs.script = Str();
        inputs.url = Str("http://127.0.0.1:9/v1/ping");
        inputs.data = Str(dir.path());
        const std::optional<Box<StatsRequest>> request = start(inputs);
        if (c.type == nullptr) {
            EXPECT_FALSE(request.has_value());
            EXPECT_EQ(file_text(path), *c.file);
            EXPECT_EQ(fs::last_write_time(path), before);
            continue;
        }
        ASSERT_TRUE(request.has_value());
        const Box<StatsRequest>& r = *request;
        EXPECT_EQ(r->type.std_string(), c.type);
        // An invalid id in the file is replaced by a new one, and reported is reset to empty,
        // which turns the request into an install.
        EXPECT_EQ(r->state->id.std_string() == id, c.same_id);
        EXPECT_EQ(r->state->reported.std_string(), c.prev);
        // The new or kept state must already be on disk when start returns, before anything is
        // sent.
        EXPECT_EQ(read_stats_state(Str(dir.path())).id, r->state->id) << "kept before sending";
    }
}

TEST(PingInstall, NoRequestWhenTheNewIdCantBeKept)
{
    TempFolder dir;
    put_file(dir / "file", "");
    StatsInputs inputs;
    inputs.version = Str("0.2.0");
    inputs.url = Str("http://127.0.0.1:9/v1/ping");
    // Making the folder fails because a regular file stands on its path, so no state can be
    // written and no request is made.
    inputs.data = Str(dir / "file/stats");  // a file is in the way of the folder
    EXPECT_FALSE(start(inputs).has_value());

    inputs.data = Str(dir.path());
    // Without a version there is no request, and no state file is written, even in a writable
    // folder.
    inputs.version = Str();
    EXPECT_FALSE(start(inputs).has_value()) << "no version";
    EXPECT_FALSE(fs::exists(dir / "stats.json"));
}

// A pipe in the state file's place is neither read nor written, so the start
// goes on at once (in a child with a time limit, so a wait fails the test),
// and without a state kept no request is made.
TEST(PingInstall, AStateFileThatIsAPipeHoldsNothingUp)
{
    TempFolder dir;
    // A FIFO blocks a reader that opens it until a writer appears, so any read or write through it
    // would stall the child.
    ASSERT_EQ(::mkfifo((dir / "stats.json").c_str(), 0600), 0);
    StatsInputs inputs;
    inputs.version = Str("0.2.0");
    inputs.url = Str("http://127.0.0.1:9/v1/ping");
    inputs.data = Str(dir.path());
    // The answer combines the id read directly and whether start made a request, so one string
    // checks both.
    const auto outcome = quorin::testing_support::run_within(10, [&] {
        const StatsState state = read_stats_state(Str(dir.path()));
        return state.id.std_string() + "|" + (start(inputs) ? "request" : "no request");
    });
    // If the child did not exit normally, it was killed by a signal, which the time limit sends.
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "the start waited (signal " << WTERMSIG(outcome.status) << ")";
    EXPECT_EQ(outcome.answer, "|no request");
    // The FIFO is left in place; it is not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(dir / "stats.json"));
}

TEST(PingInstall, OnlyASuccessfulAnswerRecordsTheVersion)
{
    const struct {
        // Success needs a status from 200 to 299, an empty error, and either no Content-Encoding
        // or "identity".
        int64_t status;
        const char* error;
        const char* encoding;  // the reply's Content-Encoding; null: none
        bool recorded;
    } cases[] = {
        {200, "", nullptr, true},
        {299, "", nullptr, true},
        {204, "", nullptr, true},
        {200, "", "identity", true},
        {0, "can't connect", nullptr, false},
        {199, "", nullptr, false},
        {300, "", nullptr, false},
        {302, "", nullptr, false},  // a redirect is not followed: no answer
        {500, "", nullptr, false},
        {200, "The reply's body is larger than 1 MiB", nullptr, false},
        {200, "", "gzip", false},  // not the plain JSON asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.status << " " << c.error << " " << (c.encoding ? c.encoding : "-"));
        TempFolder dir;
        // The file starts with an empty reported value so that a recorded version shows up.
        ASSERT_TRUE(write_stats_state(Str(dir.path()), Str(valid_id), Str()));
        std::vector<std::string> outcomes;
        StatsResponse response;
        // The completion gets the request type on success and "failed" otherwise, and it is called
        // exactly once either way.
        response.completion = quorin::make_closure<void(Str)>(
            [&outcomes](Str outcome) { outcomes.push_back(outcome.std_string()); });
        response.folder = Str(dir.path());
        response.state = Box<StatsState>(StatsState{Str(valid_id), Str()});
        response.type = Str("install");
        response.version = Str("0.2.0");
        quorin::HttpResponse reply;
        reply.status = c.status;
        reply.error = Str(c.error);
        if (c.encoding)
            reply.headers.set("content-encoding"_s, Str(c.encoding));
        // The answer is handled synchronously, so the file can be read straight away.
        stats_response_status(response, reply);

        EXPECT_EQ(read_stats_state(Str(dir.path())).reported.std_string(),
                  c.recorded ? "0.2.0" : "");
        EXPECT_EQ(outcomes, std::vector<std::string>{c.recorded ? "install" : "failed"});
    }
}

// The whole way: the probe runs uname, the request reads the file, and the
// answer decides whether the version is recorded.
TEST(PingInstall, FileUrlRecordsTheVersionWhenReadable)
{
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "ok.txt exists" : "ok.txt is missing");
        TempFolder dir;
        // With no ok.txt, reading the file: URL fails, which counts as a failed answer.
        if (readable)
            put_file(dir / "ok.txt", "ok");
        StatsInputs inputs;
        inputs.version = Str("0.2.0");
        inputs.script = Str();
        inputs.url = Str("file://" + (dir / "ok.txt"));
        inputs.data = Str(dir / "stats");
        // The state is written before this call returns. The request itself completes only when
        // the pending work is drained.
        send_stats_request_if_due(inputs);
        const std::string written = file_text(dir / "stats/stats.json");
        EXPECT_NE(written.find("\"reported\":\"\""), std::string::npos) << "before the answer";
        EXPECT_TRUE(
            quorin::testing_support::drain_until([] { return !quorin::has_pending_work(); }));
        const StatsState state = read_stats_state(Str(dir / "stats"));
        EXPECT_EQ(state.reported.std_string(), readable ? "0.2.0" : "");
        // The id starts at offset 7, just after {"id":" in the text written first, so the answered
        // state kept that same id.
        EXPECT_EQ(written.find(state.id.std_string()), 7u) << "the same id";
    }
}

// One loopback server of each kind for the test program.
const quorin::testing_support::LoopbackServer& loopback(bool tls)
{
    // Function-local statics start each server once, on first use, and share it across all tests.
    // A port of 0 means the server did not start.
    static quorin::testing_support::LoopbackServer http(false);
    static quorin::testing_support::LoopbackServer https(true);
    return tls ? https : http;
}

bool drain_all()
{
    return quorin::testing_support::drain_until([] { return !quorin::has_pending_work(); });
}

// The request lines the plain server has kept so far.
std::vector<std::string> pings()
{
    std::string body;
    // GET /pings returns the request lines the plain server has kept, one per line. The body is
    // copied when the reply arrives during the drain.
    quorin::http_request(Str(loopback(false).url("http", "/pings")), Str("GET"), {}, Str(),
                         quorin::make_closure<void(quorin::HttpResponse)>(
                             [&body](quorin::HttpResponse r) { body = r.body.std_string(); }));
    // Draining also runs any ping still pending, so the count returned is up to date.
    EXPECT_TRUE(drain_all());
    std::vector<std::string> lines;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(PingInstall, InstallThenNothingThenUpdate)
{
    ASSERT_GT(loopback(false).port(), 0) << "the loopback server didn't start";
    TempFolder dir;
    StatsInputs inputs;
    inputs.version = Str("0.2.0");
    inputs.script = Str();
    inputs.url = Str(loopback(false).url("http", "/v1/ping"));
    inputs.data = Str(dir / "stats");
    const std::string path = dir / "stats/stats.json";
    // The expected arch is worked out the same way the probe does it: the machine's uname field,
    // normalized.
    utsname machine{};
    ASSERT_EQ(uname(&machine), 0);
    const std::string arch = normalize_arch(Str(machine.machine)).std_string();

    // The server is shared with other tests, so only the growth in the count of kept lines is
    // checked.
    const size_t before = pings().size();
    send_stats_request_if_due(inputs);
    ASSERT_TRUE(drain_all());
    std::vector<std::string> sent = pings();
    ASSERT_EQ(sent.size(), before + 1);
    // A new id is lower-case, in the 8-4-4-4-12 shape, and is captured so the following steps can
    // check it is kept.
    const std::regex install(
        "^GET /v1/ping\\?app=clivo&type=install&id=([0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12})"
        "&v=0\\.2\\.0&os=linux&arch=" +
        arch + " HTTP/1\\.1$");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(sent.back(), match, install)) << sent.back();
    const std::string id = match[1];
    EXPECT_EQ(file_text(path), "{\"id\":\"" + id + "\",\"reported\":\"0.2.0\"}");

    // This version is reported: nothing is sent and the file stays as it is.
    const auto written = fs::last_write_time(path);
    send_stats_request_if_due(inputs);
    // When the version is already reported, the call returns with no work queued, so no request
    // was made.
    EXPECT_FALSE(quorin::has_pending_work());
    EXPECT_EQ(pings().size(), before + 1);
    EXPECT_EQ(fs::last_write_time(path), written);

    // Setting reported back to 0.1.0 makes the next start an update from that version.
    ASSERT_TRUE(write_stats_state(Str(dir / "stats"), Str(id), Str("0.1.0")));
    send_stats_request_if_due(inputs);
    ASSERT_TRUE(drain_all());
    sent = pings();
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_EQ(sent.back(), "GET /v1/ping?app=clivo&type=update&id=" + id +
                               "&v=0.2.0&os=linux&arch=" + arch + "&prev=0.1.0 HTTP/1.1");
    EXPECT_EQ(read_stats_state(Str(dir / "stats")).reported.std_string(), "0.2.0");
}

// The request asks for no compression, and an answer that comes compressed all
// the same is no success.
TEST(PingInstall, OnlyAPlainAnswerCounts)
{
    ASSERT_GT(loopback(false).port(), 0) << "the loopback server didn't start";
    const struct {
        // The server decides, by path, whether the reply is plain or gzip-encoded.
        const char* path;
        bool recorded;
    } cases[] = {
        {"/v1/plain-ping", true},  // 400 had the request asked for an encoding
        {"/v1/gzip-ping", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TempFolder dir;
        StatsInputs inputs;
        inputs.version = Str("0.2.0");
        inputs.script = Str();
        inputs.url = Str(loopback(false).url("http", c.path));
        inputs.data = Str(dir / "stats");
        send_stats_request_if_due(inputs);
        ASSERT_TRUE(drain_all());
        EXPECT_EQ(read_stats_state(Str(dir / "stats")).reported.std_string(),
                  c.recorded ? "0.2.0" : "");
    }
}

// The built-in endpoint handed in: the state goes to the data folder, and a
// server whose certificate the system doesn't trust gets no request through.
TEST(PingInstall, BuiltInEndpointWithAnUntrustedServer)
{
    ASSERT_GT(loopback(true).port(), 0) << "the TLS server didn't start";
    TempFolder dir;
    ScopedEnv home("HOME", dir / "home");
    ScopedEnv xdg("XDG_DATA_HOME", dir / "xdg");
    StatsInputs inputs;
    inputs.version = Str("0.2.0");
    inputs.endpoint = Str(loopback(true).url("https", "/v1/ping"));
    send_stats_request_if_due(inputs);
    ASSERT_TRUE(drain_all());
    // The request fails, but the state had already been written under XDG_DATA_HOME/Clivo with a
    // valid new id, and reported stays empty.
    const StatsState state = read_stats_state(Str(dir / "xdg/Clivo"));
    EXPECT_TRUE(is_install_id(state.id));
    EXPECT_EQ(state.reported.std_string(), "");
    EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST(PingInstall, ProbeKeepsTheFirstLineThatIsNoError)
{
    // The cell is shared between calls, and each output line is offered to it in turn.
    const Box<Str> cell(Str{});
    // A line beginning with "error:" is skipped and leaves the cell empty.
    on_uname_output(cell, Str("error: can't start /usr/bin/uname: No such file or directory"));
    EXPECT_EQ(cell->std_string(), "");
    on_uname_output(cell, Str("aarch64"));
    // Once the cell holds a value, later lines are ignored, so the first line that is not an error
    // wins.
    on_uname_output(cell, Str("x86_64"));
    EXPECT_EQ(cell->std_string(), "aarch64");
    EXPECT_EQ(normalize_arch(*cell).std_string(), "arm64");
}

}  // namespace
}  // namespace app
