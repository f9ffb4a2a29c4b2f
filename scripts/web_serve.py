#!/usr/bin/env python3
"""Serves the web build (build-web/) on this machine only: 127.0.0.1, the build folder and
nothing outside it, GET and HEAD only. Usage: web_serve.py [--port N] [--root DIR]; port 0 picks
a free port. Prints "serving http://127.0.0.1:PORT/" once it listens."""
import argparse
import functools
import http.server
import os
import sys

ROOT_DEFAULT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build-web")


class Handler(http.server.SimpleHTTPRequestHandler):
    # Types the page needs; wasm must be application/wasm for streaming compilation.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".html": "text/html; charset=utf-8"}

    def send_head(self):
        # The standard mapping drops "..", but a link inside the folder could still point out:
        # anything that resolves outside the root is not found.
        full = os.path.realpath(self.translate_path(self.path))
        root = os.path.realpath(self.directory)
        if full != root and not full.startswith(root + os.sep):
            self.send_error(404)
            return None
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def do_POST(self):
        self.send_error(405)

    do_PUT = do_DELETE = do_PATCH = do_POST

    def log_message(self, fmt, *args):
        if os.environ.get("PEBBLIX_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--root", default=ROOT_DEFAULT)
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"web_serve: no index.html in {root}: build it first (scripts/web build)")
    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
