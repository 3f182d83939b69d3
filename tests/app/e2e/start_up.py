"""Start-up: the usage-statistics request against a loopback server (install,
nothing a second time, update, a failed answer, file:// URLs, script mode
without a data folder, a server that never answers, one request per start),
and the commit timer that makes edits apart in time undo steps of their own.
The statistics folder lies beside the home folder, which stays empty."""
import http.server
import json
import os
import platform
import re
import socket
import threading
import time

import clivo_e2e
from clivo_e2e import expect

EDIT = 'click "Soils"; click field 1; type 7; key escape'
ID = r"[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"


def arch():
    """The machine's architecture as the request names it."""
    name = platform.machine().strip().lower()
    if name in ("amd64", "x64", "x86_64"):
        return "x86_64"
    if name in ("aarch64", "arm64"):
        return "arm64"
    return re.sub(r"[^A-Za-z0-9._+-]", "-", name)[:32] or "unknown"


class Server:
    """A loopback HTTP server on a free port that records request lines and
    answers each with `status` and an empty body."""

    def __init__(self, status=200):
        self.lines = []
        self.status = status
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                owner.lines.append(self.requestline)
                self.send_response(owner.status)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/v1/ping"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def stats_env(case, url):
    return {"CLIVO_DATA": case.path("stats"), "CLIVO_STATS_URL": url}


def state(case):
    with open(case.path("stats/stats.json"), "rb") as f:
        return f.read()


def request_id(line, kind, prev=""):
    pattern = (rf"^GET /v1/ping\?app=clivo&type={kind}&id=({ID})&v=0\.2\.0&os=linux"
               rf"&arch={re.escape(arch())}{re.escape(prev)} HTTP/1\.1$")
    m = re.match(pattern, line)
    expect(m, f"the request line {line!r} doesn't match {pattern}")
    return m.group(1)


def install_then_update(case):
    server = Server()
    try:
        env = stats_env(case, server.url)
        case.run("wait", env=env)
        expect(len(server.lines) == 1, f"requests {server.lines}")
        sent = request_id(server.lines[0], "install")
        expect(state(case) == f'{{"id":"{sent}","reported":"0.2.0"}}'.encode(),
               f"stats.json holds {state(case)!r}")
        before = (state(case), os.stat(case.path("stats/stats.json")).st_mtime_ns)
        case.run("wait", env=env)
        expect(len(server.lines) == 1, f"a second start sent {server.lines[1:]}")
        after = (state(case), os.stat(case.path("stats/stats.json")).st_mtime_ns)
        expect(after == before, "a second start changed stats.json")
        with open(case.path("stats/stats.json"), "w") as f:
            f.write(f'{{"id":"{sent}","reported":"0.1.0"}}')
        case.run("wait", env=env)
        expect(len(server.lines) == 2, f"requests {server.lines}")
        expect(request_id(server.lines[1], "update", "&prev=0.1.0") == sent, "the id changed")
        expect(json.loads(state(case)) == {"id": sent, "reported": "0.2.0"},
               f"stats.json holds {state(case)!r}")
    finally:
        server.close()


def failed_answer_retried(case):
    server = Server(500)
    try:
        env = stats_env(case, server.url)
        case.run("wait", env=env)
        expect(len(server.lines) == 1, f"requests {server.lines}")
        sent = request_id(server.lines[0], "install")
        expect(state(case) == f'{{"id":"{sent}","reported":""}}'.encode(),
               f"after a 500 stats.json holds {state(case)!r}")
        server.status = 200
        case.run("wait", env=env)
        expect(len(server.lines) == 2, f"requests {server.lines}")
        expect(request_id(server.lines[1], "install") == sent, "the next start made a new id")
        expect(json.loads(state(case))["reported"] == "0.2.0", "the success is not recorded")
    finally:
        server.close()


def file_urls(case):
    url = "file://" + case.path("ok.txt")
    case.run("wait", env=stats_env(case, url))
    expect(json.loads(state(case))["reported"] == "", "a missing file counted as success")
    os.remove(case.path("stats/stats.json"))
    with open(case.path("ok.txt"), "w") as f:
        f.write("ok\n")
    case.run("wait", env=stats_env(case, url))
    expect(json.loads(state(case))["reported"] == "0.2.0", "an existing file is not recorded")


def script_without_data_folder(case):
    server = Server()
    try:
        case.run("wait", env={"CLIVO_STATS_URL": server.url})
        expect(not server.lines, f"requests {server.lines}")
        expect(sorted(os.listdir(case.folder)) == ["home", "out"],
               f"the folder holds {sorted(os.listdir(case.folder))}")
    finally:
        server.close()


def silent_server(case):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    url = f"http://127.0.0.1:{listener.getsockname()[1]}/v1/ping"
    try:
        began = time.monotonic()
        _, out, _ = case.run("tree", env=stats_env(case, url))
        expect(time.monotonic() - began < 20, "the run waited for the request")
        trees = clivo_e2e.trees(out)
        expect(len(trees) == 1 and clivo_e2e.status_and_name(trees[0])[0] == "Ready",
               "the tree doesn't read Ready")
        expect(re.fullmatch(rf'\{{"id":"{ID}","reported":""\}}'.encode(), state(case)),
               f"stats.json holds {state(case)!r}")
    finally:
        listener.close()


def one_request_per_start(case):
    server = Server()
    try:
        _, out, _ = case.run(f'wait; {EDIT}; menu "File" "New"; tree; click "Cancel"; tree; '
                             "wait", env=stats_env(case, server.url))
        asked, answered = clivo_e2e.trees(out)
        expect(any("Save the changes to" in line for line in asked), "no confirm bar")
        expect(not any("Save the changes to" in line for line in answered), "the bar stays")
        expect(len(server.lines) == 1, f"requests {server.lines}")
    finally:
        server.close()


# ---- The commit timer ----

def soil_name(tree):
    """The text of the Soils tab's first field."""
    for line in tree:
        m = re.match(r'^TextField "(?:[^"\\]|\\.)*" = "((?:[^"\\]|\\.)*)"', line)
        if m:
            return m.group(1)
    raise clivo_e2e.Failure("no field in the tree")


def commit_timer(case):
    typed = 'click "Soils"; click field 1; key cmd+a; type 7; '
    _, out, _ = case.run(f'{typed}wait 0.8; type 8; key escape; key cmd+z; tree; key cmd+z; tree')
    paused, first = clivo_e2e.trees(out)
    expect(clivo_e2e.status_and_name(paused)[0] == "Undone", "the first undo didn't read Undone")
    expect(soil_name(paused) == "7", f"after one undo the field is {soil_name(paused)}")
    expect(clivo_e2e.status_and_name(first) == ("Undone", "Untitled"),
           f"after two undos the status bar reads {clivo_e2e.status_and_name(first)}")
    _, out, _ = case.run('click "Soils"; tree')
    fresh = clivo_e2e.trees(out)[0]
    expect(soil_name(first) == soil_name(fresh), f"two undos give {soil_name(first)}")
    _, out, _ = case.run(f"{typed}type 8; key escape; key cmd+z; tree")
    expect(soil_name(clivo_e2e.trees(out)[0]) == soil_name(fresh),
           "without a pause one undo doesn't give back the first text")
    _, out, _ = case.run("wait 0.7; key cmd+z; tree")
    expect(clivo_e2e.status_and_name(clivo_e2e.trees(out)[0])[0] == "Nothing to undo",
           "a fresh start had something to undo")


if __name__ == "__main__":
    raise SystemExit(clivo_e2e.main([install_then_update, failed_answer_retried, file_urls,
                                     script_without_data_folder, silent_server,
                                     one_request_per_start, commit_timer]))
