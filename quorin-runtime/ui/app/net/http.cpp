// quorin-runtime/ui/app/net/http.cpp: http_request and its worker, over libcurl.
#include "quorin-runtime/ui/app/net/http.h"

#include <string_view>
#include <system_error>
#include <utility>

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stack_guard/guarded_main.h"
#include "quorin-runtime/stdlib/files.h"

#include <curl/curl.h>

namespace quorin {
namespace {

constexpr size_t request_stack_bytes = 2 << 20;
constexpr long max_redirects = 10;
constexpr long connect_timeout_seconds = 10;
constexpr long total_timeout_seconds = 30;  // a silent server must not hold a caller for long
constexpr long body_piece_bytes = 65536;
// The most a reply's decoded body may hold: far above any answer a request of
// this program expects, and a bound on what a hostile server (an endless or a
// compressed body) can make the worker hold. libcurl bounds the headers itself
// (300 KiB in all).
constexpr size_t max_reply_bytes = size_t(1) << 20;
// The largest file a file:// URL reads: the largest document the program
// opens (64 MiB), so a file that stands in for a reply is never refused where
// a document would be read.
constexpr int64_t max_file_bytes = int64_t(64) << 20;

// libcurl's process-wide set-up, done once. http_request asks first, on the UI
// thread, before it starts any worker; the workers only read the answer.
bool client_ready()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// ---- file:// URLs ----

bool is_file_url(std::string_view url)
{
    return url.size() >= 7 && url.substr(0, 7) == "file://";
}

// The reason a file could not be read, in the system's words where the system
// gave one.
std::string file_error(const TextFile& file)
{
    if (file.error != 0)
        return std::generic_category().message(file.error);
    switch (file.failure) {
    case TextFileFailure::not_a_file:
        return "Not a regular file";
    case TextFileFailure::too_large:
        return "The file is larger than 64 MiB";
    default:
        return "The file can't be read";
    }
}

// The rest of the URL is the path, as it stands: no percent-decoding. Only a
// regular file is read, and only up to the limit: a device would never end and
// a pipe might never answer.
void answer_from_file(std::string_view url, WorkerEvent& event)
{
    const TextFile file = read_bytes_file(Str(url.substr(7)), max_file_bytes);
    if (!file.text) {
        event.error = file_error(file);
        return;
    }
    // Sent on unchanged, valid UTF-8 or not: the drain gives the text with
    // U+FFFD beside the raw bytes.
    event.status = 200;
    event.body = file.text->std_string();
}

// ---- Checks before anything is sent ----

// A token character of HTTP (RFC 9110): methods and field names are made of these.
bool is_token_char(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

bool is_token(std::string_view s)
{
    if (s.empty())
        return false;
    for (const char c : s) {
        if (!is_token_char(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// libcurl passes header lines through raw, so a CR or LF in a value would
// start another header: no control byte but tab may pass.
bool is_field_value(std::string_view s)
{
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 32 && c != '\t') || c == 127)
            return false;
    }
    return true;
}

// The error of the first part of the request that can't be sent; empty when
// every part can.
std::string invalid_part(const HttpRequest& r)
{
    // libcurl reads the URL up to its first zero byte, which would send the
    // request elsewhere.
    if (r.url.find('\0') != std::string::npos)
        return "The URL holds a zero byte";
    if (!is_token(r.method))
        return "Invalid HTTP method";
    for (const HttpHeader& h : r.headers) {
        if (!is_token(h.name))
            return "Invalid HTTP header name";
        if (!is_field_value(h.value))
            return "Invalid value of the HTTP header " + h.name;
    }
    return std::string();
}

// ---- The network ----

// What one transfer has received of the response under way.
struct Transfer {
    std::vector<HttpHeader> headers;
    bool interim = false;        // the response under way is a 1xx one
    bool headers_ended = false;  // a final response's header block is complete
    std::string body;
    const char* too_large = nullptr;  // why the transfer was broken off, past max_reply_bytes
};

// Called before each request of the transfer (the first and each redirect):
// what an earlier response left is not this one's.
int on_request_start(void* transfer, char*, char*, int, int)
{
    *static_cast<Transfer*>(transfer) = Transfer{};
    return CURL_PREREQFUNC_OK;
}

std::string_view trim_blanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// One header line at a time, the status line and the blank line that ends the
// block included.
size_t on_header_line(char* data, size_t size, size_t count, void* transfer)
{
    Transfer& t = *static_cast<Transfer*>(transfer);
    const size_t n = size * count;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response: after a 1xx one, or the status line of the first.
        const size_t space = line.find(' ');
        t.interim = space != std::string_view::npos && line.substr(space + 1, 1) == "1";
        t.headers.clear();
        t.headers_ended = false;
    } else if (line.empty()) {
        t.headers_ended = !t.interim;
    } else if (line.front() == ' ' || line.front() == '\t') {
        // An old-style continuation of the previous header's value.
        if (!t.headers.empty()) {
            t.headers.back().value += ' ';
            t.headers.back().value += trim_blanks(line);
        }
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        t.headers.push_back(HttpHeader{std::string(line.substr(0, colon)),
                                       std::string(trim_blanks(line.substr(colon + 1)))});
    }
    return n;
}

// Pieces come decoded, so the limit holds for what a compressed body unpacks to.
size_t on_body_piece(char* data, size_t size, size_t count, void* transfer)
{
    Transfer& t = *static_cast<Transfer*>(transfer);
    const size_t n = size * count;
    if (n > max_reply_bytes - t.body.size()) {
        t.too_large = "The reply's body is larger than 1 MiB";
        return 0;  // less than given: libcurl breaks the transfer off
    }
    t.body.append(data, n);
    return n;
}

// Failures that break off the body of a reply whose headers have arrived.
bool is_body_failure(CURLcode rc)
{
    return rc == CURLE_RECV_ERROR || rc == CURLE_PARTIAL_FILE || rc == CURLE_OPERATION_TIMEDOUT ||
           rc == CURLE_WRITE_ERROR || rc == CURLE_BAD_CONTENT_ENCODING;
}

// Sets every option of the request; the first failure, if any.
CURLcode set_options(CURL* h, const HttpRequest& r, curl_slist* header_lines, Transfer& t,
                     char* error_text)
{
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = curl_easy_setopt(h, option, value);
    };
    set(CURLOPT_ERRORBUFFER, error_text);
    set(CURLOPT_URL, r.url.c_str());
    // libcurl takes many schemes in any case; the file:// test above is
    // case-sensitive, so every other scheme must stop here.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never downgrades to http and never reaches a file.
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    if (r.options.follow_redirects) {
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, max_redirects);
    }
    // Verified TLS, with no way to turn it off.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
    set(CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
    // The request runs on a thread: no signals for time-outs.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, connect_timeout_seconds);
    set(CURLOPT_TIMEOUT, total_timeout_seconds);
    // Every decoding libcurl has, gzip among them; without it no encoding is
    // asked for and a body comes as the server sent it.
    if (r.options.accept_encodings)
        set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_BUFFERSIZE, body_piece_bytes);
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's own reply is not the server's
    set(CURLOPT_PREREQFUNCTION, on_request_start);
    set(CURLOPT_PREREQDATA, &t);
    set(CURLOPT_HEADERFUNCTION, on_header_line);
    set(CURLOPT_HEADERDATA, &t);
    set(CURLOPT_WRITEFUNCTION, on_body_piece);
    set(CURLOPT_WRITEDATA, &t);
    if (header_lines)
        set(CURLOPT_HTTPHEADER, header_lines);
    // GET is libcurl's default; HEAD must not wait for a body; any other
    // method is named as it is, with the body when there is one.
    if (r.method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else if (r.method != "GET" || !r.body.empty()) {
        if (r.method != "POST")
            set(CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (r.method == "POST" || !r.body.empty()) {
            set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            set(CURLOPT_POSTFIELDS, r.body.data());
        }
    }
    return rc;
}

// The header lines as libcurl wants them; "Name;" sends a header with an
// empty value, which "Name:" would remove. Null with `ok` true when there are
// none.
curl_slist* header_lines(const std::vector<HttpHeader>& headers, bool& ok)
{
    curl_slist* list = nullptr;
    ok = true;
    for (const HttpHeader& h : headers) {
        const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (!longer) {
            ok = false;
            break;
        }
        list = longer;
    }
    return list;
}

void answer_from_network(const HttpRequest& r, WorkerEvent& event)
{
    CURL* h = client_ready() ? curl_easy_init() : nullptr;
    if (!h) {
        event.error = "The HTTP client couldn't be started";
        return;
    }
    Transfer t;
    char error_text[CURL_ERROR_SIZE] = "";
    bool lines_ok = true;
    curl_slist* lines = header_lines(r.headers, lines_ok);
    CURLcode rc = lines_ok ? set_options(h, r, lines, t, error_text) : CURLE_OUT_OF_MEMORY;
    if (rc == CURLE_OK)
        rc = curl_easy_perform(h);
    long status = 0;
    if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        status = 0;
    if (rc == CURLE_OK) {
        event.status = status;
        event.headers = std::move(t.headers);
        event.body = std::move(t.body);
    } else {
        event.error = t.too_large             ? t.too_large
                      : error_text[0] != '\0' ? error_text
                                              : curl_easy_strerror(rc);
        // The reply itself arrived: its status and headers stay, its body
        // goes, and the error says why. Any other failure means no reply.
        if (is_body_failure(rc) && t.headers_ended) {
            event.status = status;
            event.headers = std::move(t.headers);
        }
    }
    curl_slist_free_all(lines);
    curl_easy_cleanup(h);
}

}  // namespace

void http_worker(const HttpRequest& request)
{
    WorkerEvent event;
    event.kind = WorkerEventKind::network_response;
    event.id = request.id;
    if (is_file_url(request.url)) {
        answer_from_file(request.url, event);
    } else if (std::string bad = invalid_part(request); !bad.empty()) {
        event.error = std::move(bad);  // nothing was sent
    } else {
        answer_from_network(request, event);
    }
    post_worker_event(std::move(event));
}

HandleId http_request(const Str& url, const Str& method, const Map<Str, Str>& headers,
                      const Str& body, HttpCallback callback, const HttpOptions& options)
{
    HttpRequest r;
    r.options = options;
    r.url = url.std_string();
    r.method = str_upper(method).std_string();
    const Array<Str> names = headers.keys();
    const Array<Str> values = headers.values();
    for (int64_t i = 0; i < names.size(); ++i)
        r.headers.push_back(HttpHeader{names.at(i).std_string(), values.at(i).std_string()});
    r.body = body.std_string();
    r.id = next_handle_id();
    register_request_callback(r.id, std::move(callback));
    client_ready();  // before the first worker starts, on this thread
    const HandleId id = r.id;
    start_detached_guarded_thread([r = std::move(r)] { http_worker(r); }, request_stack_bytes);
    return id;
}

}  // namespace quorin
