#!/usr/bin/env python3
"""Serves one folder (the web build's output) over HTTP, and nothing outside it.

Usage: serve-web.py FOLDER [--bind ADDRESS] [--port N]
Prints "serving http://ADDRESS:PORT/" once listening; --port 0 picks a free port.
Files go out gzipped to a browser that accepts it (compressed once per version of a file).
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import sys
import threading

# What is worth compressing: the program, its loader, the packed data and the page.
COMPRESSIBLE = {".wasm", ".js", ".data", ".html", ".json", ".css", ".txt"}


class GzipCache:
    """The gzipped bytes of each file, kept until the file changes (size or time)."""

    def __init__(self):
        self._lock = threading.Lock()
        self._entries = {}

    def get(self, path, stat):
        key = (stat.st_size, stat.st_mtime_ns)
        with self._lock:
            entry = self._entries.get(path)
            if entry and entry[0] == key:
                return entry[1]
        with open(path, "rb") as f:
            data = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self._lock:
            self._entries[path] = (key, data)
        return data


def accepts_gzip(header):
    """Whether an Accept-Encoding header allows gzip (and does not refuse it with q=0)."""
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if fields[0].lower() not in ("gzip", "*"):
            continue
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            return True
    return False


class FolderHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile wasm while it downloads only when it comes as application/wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    gzip_cache = GzipCache()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1].lower()
        if ext not in COMPRESSIBLE or not os.path.isfile(path) or not accepts_gzip(self.headers.get("Accept-Encoding")):
            return super().send_head()
        # The same checks as the plain path: inside the folder (translate_path saw to
        # that), a regular file that can be read.
        try:
            stat = os.stat(path)
            body = self.gzip_cache.get(path, stat)
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return io.BytesIO(body)

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def end_headers(self):
        # A new build shows at the next reload; a cache keeps the plain and gzipped apart.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    folder = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve-web: no index.html in {folder}", file=sys.stderr)
        return 2
    handler = functools.partial(FolderHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    except OSError as e:
        print(f"serve-web: cannot listen on {args.bind}:{args.port} ({e.strerror})", file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    print(f"serving http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
