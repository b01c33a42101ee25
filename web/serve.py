#!/usr/bin/env python3
"""Serves the browser build's folder, sending the precompressed copies that `make web` writes
(FILE.br, FILE.gz) with their Content-Encoding when the browser accepts it.

usage: serve.py DIR [--host 127.0.0.1] [--port 8080] [--quiet]
Port 0 takes a free one. The first line printed is "serving http://HOST:PORT/".
"""
import argparse
import email.utils
import os
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".json": "application/json",
}


def accepted(header):
    """The codings an Accept-Encoding header allows (a q of 0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q=") and q[2:].strip() in ("0", "0.0", "0.00", "0.000"):
            continue
        if name:
            out.add(name.strip().lower())
    return out


class Handler(BaseHTTPRequestHandler):
    root = "."
    quiet = False

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("serve: " + fmt % args + "\n")

    def do_HEAD(self):
        self.send(head=True)

    def do_GET(self):
        self.send(head=False)

    def send(self, head):
        rel = unquote(urlsplit(self.path).path).lstrip("/") or "index.html"
        path = os.path.realpath(os.path.join(self.root, rel))
        if not path.startswith(self.root + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        codings = accepted(self.headers.get("Accept-Encoding"))
        body, coding = path, None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in codings and os.path.isfile(path + suffix):
                body, coding = path + suffix, name
                break
        st = os.stat(body)
        tag = '"%x-%x%s"' % (int(st.st_mtime_ns), st.st_size, "-" + coding if coding else "")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(st.st_size))
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
        # Always asked again (a 304 when unchanged): the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if head:
            return
        with open(body, "rb") as f:
            try:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)
            except (BrokenPipeError, ConnectionResetError):
                pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.root, "index.html")):
        sys.exit(f"serve: {a.root} has no index.html: run make web")
    Handler.root = os.path.realpath(a.root)
    Handler.quiet = a.quiet
    server = ThreadingHTTPServer((a.host, a.port), Handler)
    server.daemon_threads = True
    print(f"serving http://{a.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
