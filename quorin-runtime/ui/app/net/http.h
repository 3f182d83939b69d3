// quorin-runtime/ui/app/net/http.h: HTTP requests on worker threads. A request
// returns at once with its HandleId and runs on a detached thread of its own;
// its outcome comes back to the UI thread as a worker event, whose drain calls
// the request's callback with an HttpResponse (tasks/request_callbacks.h).
//
// A URL that begins with exactly "file://" is answered from the file system:
// the rest of the URL is the path, taken as it stands, and only a regular file
// of at most 64 MiB is read (a device would never end, a pipe might never
// answer). Every other URL goes to the HTTP client (libcurl over OpenSSL),
// which speaks http and https only, always verifies the server's certificate
// against the system's store, follows at most 10 redirects and only to https,
// decodes gzip (both unless the request's options say otherwise), follows the
// environment's proxy variables, gives up on a connection after 10 s and on the
// whole request after 30 s, and breaks off a reply whose decoded body passes
// 1 MiB (libcurl itself refuses headers past 300 KiB). Replies with status 400 and above are
// responses like any other.
//
// Every failure becomes a response with status 0 (or, when the body broke off
// after the reply's headers, the reply's status and headers) and an error text;
// nothing fails on the UI thread.
#pragma once
#include <string>
#include <vector>

#include "quorin-runtime/lib/map.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"
#include "quorin-runtime/ui/app/tasks/request_callbacks.h"
#include "quorin-runtime/ui/app/tasks/worker_event.h"

namespace quorin {

// How the client treats one request. The defaults suit any server; a request
// to an endpoint of the program's own may ask for less.
struct HttpOptions {
    bool follow_redirects = true;  // else a redirect is the response itself
    bool accept_encodings = true;  // else no encoding is asked for, and none decoded
};

// The job a worker thread gets, owned by it: plain bytes only.
struct HttpRequest {
    HandleId id = 0;
    std::string url;
    std::string method;               // upper-cased
    std::vector<HttpHeader> headers;  // in the order of the map they came from
    std::string body;
    HttpOptions options;
};

// UI thread. Copies the inputs (the method upper-cased, the headers paired by
// position in the map's order), keeps the callback in the request table under a
// new id from the thread's counter, and starts the request's thread (2 MiB of
// stack, never joined). The HTTP client is set up once, on the first call,
// before that thread starts; it is never torn down, since workers may outlive
// main. A thread that can't be started ends the program.
HandleId http_request(const Str& url, const Str& method, const Map<Str, Str>& headers,
                      const Str& body, HttpCallback callback, const HttpOptions& options = {});

// The worker thread's body: answers the request and posts exactly one network
// response event under its id. Runs only after http_request has set the client
// up.
void http_worker(const HttpRequest& request);

}  // namespace quorin
