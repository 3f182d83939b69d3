#!/usr/bin/env python3
"""A loopback HTTP server for the HTTP request tests.

Binds a free port on 127.0.0.1, prints it on a line of its own and serves
until its standard input ends (the test that started it has let go of the
pipe, or died) or it is killed. With --tls it serves HTTPS with a self-signed certificate
that openssl makes now, in a temporary folder removed once it is loaded.

Paths:
  /method         the request's method as the body
  /empty          200 with no body
  /gzip           a gzip-encoded body
  /twice          two headers whose names differ only in case
  /invalid-utf8   a body that is not valid UTF-8
  /redirect-http  302 to this server's /empty over http
  /partial        Content-Length 100, then 10 bytes and the connection closes
  /not-found      404 with a body
  /connections    how many connections the server accepted before this one
  /bytes/N        200 with a body of N bytes
  /endless-gzip   a gzip body of zeros that never ends (until the client goes)
  /endless-headers  header lines that never end (until the client goes)
  /accept-encoding  the request's Accept-Encoding header as the body (empty without one)
  /v1/ping...     200, the request line kept (the usage-statistics tests)
  /v1/gzip-ping...  200 with a gzip-encoded JSON body, asked for or not
  /v1/plain-ping...  200, or 400 when the request asks for an encoding
  /pings          the kept request lines, one a line
"""
import gzip
import http.server
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import zlib


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.lock = threading.Lock()
        self.connections = 0
        self.pings = []

    def verify_request(self, request, client_address):
        with self.lock:
            self.connections += 1
        return True


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def answer(self):
        path = self.path
        if path == "/method":
            self.reply(200, self.command.encode())
        elif path == "/empty":
            self.reply(200)
        elif path == "/gzip":
            self.reply(200, gzip.compress(b"decoded from gzip"), [("Content-Encoding", "gzip")])
        elif path == "/twice":
            self.reply(200, b"", [("X-Twice", "first"), ("x-TWICE", "second")])
        elif path == "/invalid-utf8":
            self.reply(200, b"a\xffb")
        elif path == "/redirect-http":
            port = self.server.server_address[1]
            self.reply(302, b"", [("Location", "http://127.0.0.1:%d/empty" % port)])
        elif path == "/partial":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.send_header("X-Kept", "yes")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        elif path == "/not-found":
            self.reply(404, b"no such page")
        elif path == "/connections":
            with self.server.lock:
                before = self.server.connections - 1
            self.reply(200, str(before).encode())
        elif path.startswith("/bytes/"):
            self.reply(200, b"x" * int(path[len("/bytes/"):]))
        elif path == "/endless-gzip":
            self.send_response(200)
            self.send_header("Content-Encoding", "gzip")
            self.end_headers()
            self.close_connection = True
            packer = zlib.compressobj(9, zlib.DEFLATED, 31)  # 31: the gzip wrapper
            zeros = bytes(1 << 20)
            try:
                while True:
                    self.wfile.write(packer.compress(zeros) + packer.flush(zlib.Z_SYNC_FLUSH))
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif path == "/endless-headers":
            self.send_response_only(200)
            self.flush_headers()
            self.close_connection = True
            line = b"X-More: " + b"x" * 1000 + b"\r\n"
            try:
                while True:
                    self.wfile.write(line)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif path == "/accept-encoding":
            self.reply(200, self.headers.get("Accept-Encoding", "").encode())
        elif path.startswith("/v1/gzip-ping"):
            self.reply(200, gzip.compress(b"{}"), [("Content-Encoding", "gzip")])
        elif path.startswith("/v1/plain-ping"):
            self.reply(400 if "Accept-Encoding" in self.headers else 200, b"{}")
        elif path.startswith("/v1/ping"):
            with self.server.lock:
                self.server.pings.append(self.requestline)
            self.reply(200)
        elif path == "/pings":
            with self.server.lock:
                body = "".join(line + "\n" for line in self.server.pings)
            self.reply(200, body.encode())
        else:
            self.reply(500, b"unknown path")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = answer


def self_signed_context():
    folder = tempfile.mkdtemp()
    try:
        cert = os.path.join(folder, "cert.pem")
        key = os.path.join(folder, "key.pem")
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
             "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
             "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
            check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        return context
    finally:
        shutil.rmtree(folder)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if "--tls" in sys.argv[1:]:
        server.socket = self_signed_context().wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
