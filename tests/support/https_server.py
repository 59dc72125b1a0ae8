"""A small HTTPS server for the web-access tests: serves a folder on 127.0.0.1 and a few crafted answers.

Writes its port to --port-file once listening, logs "METHOD path" lines to --log, and ends by itself when
its parent process goes away or its lifetime runs out.
"""
import argparse
import email.utils
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

NOT_FOUND_PAGE = (b"<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
                  b"<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    root = "."
    log_path = None
    log_lock = threading.Lock()

    def log_message(self, fmt, *args):  # keep the test output quiet
        pass

    def note(self):
        if self.log_path:
            with self.log_lock, open(self.log_path, "a", encoding="utf-8") as f:
                agent = self.headers.get("User-Agent", "")
                f.write("%s %s %s\n" % (self.command, self.path, agent))

    def send_body(self, status, body, headers=None, announced=None, send=None):
        self.send_response(status)
        self.send_header("Content-Type", "text/html" if body.startswith(b"<") else "application/octet-stream")
        if announced is not False:
            self.send_header("Content-Length", str(len(body) if announced is None else announced))
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body if send is None else body[:send])
            self.wfile.flush()

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self.note()
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.split("/")
        if len(parts) >= 3 and parts[1] == "_":
            return self.special(parts[2:], urllib.parse.parse_qs(url.query))
        rel = urllib.parse.unquote(url.path).lstrip("/")
        path = os.path.realpath(os.path.join(self.root, rel))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
            return self.send_body(404, NOT_FOUND_PAGE)
        with open(path, "rb") as f:
            data = f.read()
        stamp = email.utils.formatdate(os.path.getmtime(path), usegmt=True)
        if path.endswith(".cut"):  # a file "name.cut" announces its length and sends only half of it
            return self.send_body(200, data, {"Last-Modified": stamp}, send=len(data) // 2)
        self.send_body(200, data, {"Last-Modified": stamp})

    def special(self, parts, query):
        kind = parts[0]
        if kind == "status":  # /_/status/<code>: that status with an error page as body
            return self.send_body(int(parts[1]), NOT_FOUND_PAGE)
        if kind == "notfoundpage":  # a "not found" page delivered with status 200
            return self.send_body(200, NOT_FOUND_PAGE)
        if kind == "nolength":  # a body without a Content-Length, ended by closing
            return self.send_body(200, b"x" * 3000, announced=False)
        if kind == "short":  # /_/short/<announced>/<sent>: announces more than it sends
            announced, sent = int(parts[1]), int(parts[2])
            return self.send_body(200, b"s" * sent, announced=announced)
        if kind == "bytes":  # /_/bytes/<n>: n bytes counting 0..255
            n = int(parts[1])
            return self.send_body(200, bytes(i % 256 for i in range(n)))
        if kind == "silent":  # reads the request and never answers
            time.sleep(3600)
            return
        if kind == "trickle":  # /_/trickle/<announced>: 200 with that length, then one byte every 0.5 s
            announced = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Length", str(announced))
            self.end_headers()
            for _ in range(announced):
                self.wfile.write(b"t")
                self.wfile.flush()
                time.sleep(0.5)
            return
        if kind == "stream":  # /_/stream/<n>: n bytes without a Content-Length, in 64 KB pieces
            n = int(parts[1])
            self.send_response(200)
            self.end_headers()
            piece = b"z" * 65536
            while n > 0:
                self.wfile.write(piece[:min(n, len(piece))])
                n -= len(piece)
            return
        if kind == "announce":  # /_/announce/<n>: announces n bytes and sends only a few
            return self.send_body(200, b"a" * 10, announced=int(parts[1]))
        if kind == "redirect":  # /_/redirect?to=<address>
            self.send_response(302)
            self.send_header("Location", query.get("to", [""])[0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_body(404, NOT_FOUND_PAGE)


def watch(parent, deadline):
    while True:
        if os.getppid() != parent or time.time() > deadline:
            os._exit(0)
        time.sleep(0.5)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--log")
    ap.add_argument("--lifetime", type=float, default=900)
    a = ap.parse_args()
    Handler.root = a.root
    Handler.log_path = a.log
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=watch, args=(os.getppid(), time.time() + a.lifetime), daemon=True).start()
    tmp = a.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, a.port_file)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
