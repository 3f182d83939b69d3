// HTTP requests end to end: file URLs, requests refused before anything is
// sent, and replies of loopback servers that the test starts (python3's
// http.server, and the same over TLS with a certificate made at start).
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "quorin-runtime/ui/app/net/http.h"
#include "tests/quorin-runtime/ui/app/net/loopback_server.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

extern char** environ;

namespace quorin {
namespace {

using testing_support::drain_until;
using testing_support::LoopbackServer;

// One server of each kind per test program, started when first needed.
const LoopbackServer& http_server()
{
    // Built on the first call and destroyed at program exit, when the destructor closes the
    // server's standard input, sends SIGTERM and waits for the process. A port of 0 means the
    // server never printed its port.
    static LoopbackServer server(false);
    return server;
}

// Started only when a test first asks for it, so a run without the TLS case never spawns the
// second python3 process.
const LoopbackServer& https_server()
{
    static LoopbackServer server(true);
    return server;
}

// Sends the request and drains until its response arrives.
HttpResponse fetch(const std::string& url, const std::string& method = "GET",
                   const Map<Str, Str>& headers = {}, const std::string& body = "",
                   const HttpOptions& options = {})
{
    // Stays empty until the callback fills it. The callback captures it by reference, so it is
    // read only after drain_until has run the pending work.
    std::optional<HttpResponse> got;
    http_request(Str(url), Str(method), headers, Str(body),
                 make_closure<void(HttpResponse)>([&got](HttpResponse r) { got = std::move(r); }),
                 options);
    // When the response never comes, the test fails here but a default HttpResponse is still
    // returned, so the caller's own checks can report what they expected.
    EXPECT_TRUE(drain_until([&] { return got.has_value(); })) << "no response from " << url;
    return got ? std::move(*got) : HttpResponse{};
}

// Asks the server how many connections it has accepted. Each call opens a connection of its own,
// which a later call counts. Returns -1 when the reply isn't a 200.
int64_t connections_so_far()
{
    const HttpResponse r = fetch(http_server().url("http", "/connections"));
    // std::stoll throws on a body that doesn't begin with a number, so a malformed count ends the
    // test instead of comparing.
    return r.status == 200 ? std::stoll(r.body.std_string()) : -1;
}

// A port on which nothing listens: bound, read back and closed again.
int refused_port()
{
    // Binding to port 0 lets the kernel pick a free loopback port. getsockname reads that port
    // back, and closing the socket leaves nothing listening on it.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// Every test of this fixture needs the plain server. The first SetUp starts it, and each test
// stops here when its port is 0.
class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_GT(http_server().port(), 0) << "the loopback server didn't start";
    }
};

TEST(HttpFileTest, FileUrlsAreReadByTheHost)
{
    // The process id keeps the folders of concurrent runs of the test program apart.
    const std::string folder = ::testing::TempDir() + "http-files-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string text = folder + "/text.txt";
    const std::string bytes = folder + "/bytes.bin";
    // The temporary stream flushes and closes at the end of the statement, so the file is complete
    // before any fetch reads it.
    std::ofstream(text) << "file text\n";
    // The literal is split so that the b isn't read as another hex digit of the \xff escape.
    std::ofstream(bytes) << "a\xff"
                            "b";
    struct Case {
        const char* what;
        std::string url;
        int64_t status;
        std::string body;
        std::string body_bytes;
        std::string error;
    };
    // body carries the invalid byte as the three-byte replacement character, while body_bytes
    // keeps the file's bytes as they are. A failed read gives status 0 and the system's error
    // text.
    const Case cases[] = {
        {"a text file", "file://" + text, 200, "file text\n", "file text\n", ""},
        {"bytes that are not UTF-8", "file://" + bytes, 200,
         "a\xef\xbf\xbd"
         "b",
         "a\xff"
         "b",
         ""},
        {"a missing file", "file://" + folder + "/missing", 0, "", "", "No such file or directory"},
        {"a folder", "file://" + folder, 0, "", "", "Is a directory"},
        {"a percent sign is no escape", "file://" + folder + "/text%2Etxt", 0, "", "",
         "No such file or directory"},
    };
    // Each case also checks that a file URL yields no headers at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse r = fetch(c.url);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.body_bytes, c.body_bytes);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.headers.empty());
    }
    // Only the exact lower-case prefix is the host's: the client refuses the rest.
    const HttpResponse upper = fetch("FILE://" + text);
    // Status 0 with an error: the upper-case scheme goes to the HTTP client rather than to the
    // file reader.
    EXPECT_EQ(upper.status, 0);
    EXPECT_NE(upper.error.view().find("not supported"), std::string_view::npos)
        << upper.error.view();
    EXPECT_EQ(upper.body, "");
    // Cleanup runs only when every assertion before it passed.
    std::remove(text.c_str());
    std::remove(bytes.c_str());
    rmdir(folder.c_str());
}

// A file URL reads only a regular file, and only up to the largest document:
// a device would never end, and a pipe without a writer would hold the request
// pending for ever.
TEST(HttpFileTest, FileUrlsReadOnlyRegularFilesOfBoundedSize)
{
    const std::string folder = ::testing::TempDir() + "http-limits-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = folder + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: past the limit, though no byte of it is on the disk.
    const std::string large = folder + "/large";
    // Creates the empty file that truncate then extends.
    std::ofstream(large).close();
    // 64 << 20 is 67108864, so the file is 67108865 bytes long, one byte past the limit.
    ASSERT_EQ(truncate(large.c_str(), (int64_t(64) << 20) + 1), 0);
    struct Case {
        const char* what;
        std::string path;
        const char* error;
    };
    // The device and the pipe are refused by their file type before any read. An empty pipe with
    // no writer would otherwise block the open or the read.
    const Case cases[] = {
        {"a device that never ends", "/dev/zero", "Not a regular file"},
        {"a pipe that no one writes", fifo, "Not a regular file"},
        {"a file past 64 MiB", large, "The file is larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse r = fetch("file://" + c.path);
        EXPECT_EQ(r.status, 0);
        // The error must match exactly, and in every case body_bytes must stay empty.
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.body_bytes, "");
    }
    std::remove(fifo.c_str());
    std::remove(large.c_str());
    rmdir(folder.c_str());
}

TEST_F(HttpTest, AnInvalidRequestFailsWithoutAConnection)
{
    struct Case {
        const char* what;
        std::string method;
        Map<Str, Str> headers;
        const char* error;
    };
    // Builds a header map holding a single name and value.
    auto one_header = [](const char* name, const char* value) {
        Map<Str, Str> m;
        m.set(Str(name), Str(value));
        return m;
    };
    // The line feed would begin a forged header line if the value were sent. Every case here must
    // be refused while the request is checked.
    const Case cases[] = {
        {"a line feed in a value", "GET", one_header("X-Note", "a\nInjected: yes"),
         "Invalid value of the HTTP header X-Note"},
        {"a carriage return in a value", "GET", one_header("X-Note", "a\rb"),
         "Invalid value of the HTTP header X-Note"},
        {"a space in a name", "GET", one_header("X Note", "a"), "Invalid HTTP header name"},
        {"an empty name", "GET", one_header("", "a"), "Invalid HTTP header name"},
        {"a space in the method", "G ET", {}, "Invalid HTTP method"},
        {"an empty method", "", {}, "Invalid HTTP method"},
    };
    // Counting only before and after the loop shows that no case opened a connection of its own.
    const int64_t before = connections_so_far();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse r = fetch(http_server().url("http", "/empty"), c.method, c.headers);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.error, c.error);
    }
    // Only the first count's own connection came between the two counts.
    EXPECT_EQ(connections_so_far(), before + 1);
}

// The /method path answers with the request method it received, as its body.
TEST_F(HttpTest, TheMethodIsSentUpperCase)
{
    EXPECT_EQ(fetch(http_server().url("http", "/method"), "get").body, "GET");
    // A lower-case post with a body is still sent as POST.
    EXPECT_EQ(fetch(http_server().url("http", "/method"), "post", {}, "x=1").body, "POST");
    EXPECT_EQ(fetch(http_server().url("http", "/method"), "delete").body, "DELETE");
}

TEST_F(HttpTest, RepliesBecomeResponses)
{
    struct Case {
        const char* what;
        const char* path;
        int64_t status;
        std::string body;
        std::string body_bytes;
    };
    // The gzip body arrives compressed, yet body and body_bytes both hold the decoded text.
    const Case cases[] = {
        {"an empty body", "/empty", 200, "", ""},
        {"a gzip body is decoded", "/gzip", 200, "decoded from gzip", "decoded from gzip"},
        {"invalid UTF-8", "/invalid-utf8", 200,
         "a\xef\xbf\xbd"
         "b",
         "a\xff"
         "b"},
        {"an error status is a response", "/not-found", 404, "no such page", "no such page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse r = fetch(http_server().url("http", c.path));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.body_bytes, c.body_bytes);
        EXPECT_EQ(r.error, "");
        // Every reply, an error status included, carries its headers with lower-case names.
        EXPECT_TRUE(r.headers.contains("content-length"_s));
    }
}

// A reply's decoded body may hold at most 1 MiB; past that the transfer is
// broken off, the body dropped and the request failed, so an endless or a
// compressed body can't fill the memory. Endless headers are libcurl's to
// refuse, in its own words.
TEST_F(HttpTest, RepliesPastOneMebibyteFail)
{
    // 1 << 20 is 1048576; one_more is 1048577, one byte past the limit.
    const std::string mebibyte = std::to_string(1 << 20);
    const std::string one_more = std::to_string((1 << 20) + 1);
    struct Case {
        const char* what;
        std::string path;
        int64_t status;
        size_t body_size;
        const char* error;
    };
    // A body_size of 0 on failure shows that the body is dropped. The status 200 stays, because
    // the status line came before the body grew too large.
    const Case cases[] = {
        {"a body of exactly 1 MiB", "/bytes/" + mebibyte, 200, size_t(1) << 20, ""},
        {"a body one byte longer", "/bytes/" + one_more, 200, 0,
         "The reply's body is larger than 1 MiB"},
        {"a gzip body that never ends", "/endless-gzip", 200, 0,
         "The reply's body is larger than 1 MiB"},
        {"headers that never end", "/endless-headers", 0, 0, "Too large response headers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse r = fetch(http_server().url("http", c.path));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(size_t(r.body_bytes.size()), c.body_size);
        // An empty expected error means no error at all. Otherwise only the start of the message
        // is compared, since libcurl may add detail after it.
        if (*c.error == '\0')
            EXPECT_EQ(r.error, "");
        else
            EXPECT_TRUE(r.error.view().starts_with(c.error)) << r.error.view();
    }
}

// A request may follow no redirect and ask for no encoding: the redirect is
// then the response, and a body comes as the server sent it.
TEST_F(HttpTest, OptionsLeaveRedirectsAndEncodingsToTheCaller)
{
    // With both options off, the 302 is returned as it is and no Accept-Encoding header is sent.
    const HttpOptions plain{.follow_redirects = false, .accept_encodings = false};
    const HttpResponse redirect =
        fetch(http_server().url("http", "/redirect-http"), "GET", {}, "", plain);
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.error, "");
    // The Location header holds the full URL of /empty on the same server.
    EXPECT_EQ(redirect.headers.get("location"_s), Str(http_server().url("http", "/empty")));

    // /accept-encoding answers with the Accept-Encoding header it received: empty when none was
    // sent, non-empty by default.
    EXPECT_EQ(fetch(http_server().url("http", "/accept-encoding"), "GET", {}, "", plain).body, "");
    EXPECT_NE(fetch(http_server().url("http", "/accept-encoding")).body, "");
    const HttpResponse raw = fetch(http_server().url("http", "/gzip"), "GET", {}, "", plain);
    EXPECT_EQ(raw.status, 200);
    EXPECT_EQ(raw.headers.get("content-encoding"_s), "gzip"_s);
    // These are the two bytes that begin every gzip stream, so the body was left undecoded.
    EXPECT_TRUE(raw.body_bytes.view().starts_with("\x1f\x8b")) << "not the gzip bytes";
}

TEST_F(HttpTest, HeadersDifferingInCaseGiveOneLowerCaseKeyWithTheLaterValue)
{
    // /twice sends the header twice, with names that differ in case. Only the later value is kept,
    // under the lower-case name.
    const HttpResponse r = fetch(http_server().url("http", "/twice"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers.get("x-twice"_s), "second"_s);
    EXPECT_FALSE(r.headers.contains("X-Twice"_s));
    EXPECT_FALSE(r.headers.contains("x-TWICE"_s));
    // Every key is lower case, as the server's own headers show.
    EXPECT_TRUE(r.headers.contains("server"_s));
    EXPECT_TRUE(r.headers.contains("content-length"_s));
}

TEST_F(HttpTest, ABodyCutShortKeepsTheStatusAndHeaders)
{
    // The body is dropped and an error is set, but the status and headers already received
    // survive.
    const HttpResponse r = fetch(http_server().url("http", "/partial"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.headers.get("x-kept"_s), "yes"_s);
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(r.body_bytes, "");
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpTest, NoReplyGivesStatusZeroAndAnError)
{
    // The fixture checks only the plain server, so the TLS server is checked here.
    ASSERT_GT(https_server().port(), 0) << "the TLS server didn't start";
    struct Case {
        const char* what;
        std::string url;
        const char* error_holds;
    };
    // The redirect case follows redirects by default, and the hop to an http URL fails with an
    // error naming the scheme. "onnect" matches the message whether it begins with an upper-case
    // or a lower-case C.
    const Case cases[] = {
        {"a self-signed certificate", https_server().url("https", "/empty"), "certificate"},
        {"a redirect to http", http_server().url("http", "/redirect-http"),
         "\"http\" not supported"},
        {"a refused connection", "http://127.0.0.1:" + std::to_string(refused_port()) + "/",
         "onnect"},
        {"another scheme", "ftp://127.0.0.1/", "not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse r = fetch(c.url);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.view().find(c.error_holds), std::string_view::npos) << r.error.view();
        EXPECT_EQ(r.body, "");
        EXPECT_TRUE(r.headers.empty());
    }
}

TEST_F(HttpTest, ARequestIsPendingUntilItsResponseIsDelivered)
{
    // Set by the callback. The checks before the drain show the request's state right after
    // http_request returns.
    bool answered = false;
    http_request(Str(http_server().url("http", "/empty")), "GET"_s, {}, Str(),
                 make_closure<void(HttpResponse)>([&answered](HttpResponse) { answered = true; }));
    // Right after the call, the request counts as both a pending request and pending work, before
    // anything has been drained.
    EXPECT_TRUE(has_pending_requests());
    EXPECT_TRUE(has_pending_work());
    ASSERT_TRUE(drain_until([&] { return answered; }));
    // Once the callback has run, neither kind of pending state is left.
    EXPECT_FALSE(has_pending_requests());
    EXPECT_FALSE(has_pending_work());
}

}  // namespace
}  // namespace quorin
