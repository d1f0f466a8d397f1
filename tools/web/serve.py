#!/usr/bin/env python3
"""The developer's server for the page (./dev web-serve): build/web on loopback, as a production
server should serve it. A file with a gzipped copy beside it (FILE.gz, written by the build) goes out
gzipped to browsers that take gzip; every answer says no-cache, so the browser asks again each load
(the service worker's own copy is what plays offline, never the HTTP cache).

    python3 tools/web/serve.py [--port PORT] [--port-file FILE] DIR
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        gz = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not os.path.isfile(path) or path.endswith(".gz"):
            self.send_error(404)
            return None
        send = gz if takes_gzip and os.path.isfile(gz) else path
        f = open(send, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if send == gz:
            self.send_header("Content-Encoding", "gzip")
        if os.path.isfile(gz):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        sys.stderr.write("serve: " + (fmt % args) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir")
    ap.add_argument("--port", type=int, default=8000, help="0 picks a free one")
    ap.add_argument("--port-file", help="write the port here once listening")
    a = ap.parse_args()
    handler = functools.partial(PageHandler, directory=a.dir)
    with http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler) as server:
        port = server.server_address[1]
        if a.port_file:
            with open(a.port_file + ".tmp", "w") as f:
                f.write(str(port))
            os.replace(a.port_file + ".tmp", a.port_file)
        print(f"serve: http://127.0.0.1:{port}/ from {a.dir} (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
