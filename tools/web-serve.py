#!/usr/bin/env python3
"""Serves a built page folder as a static web server does (tools/web.sh serve).

Every file goes with its type, its length, Last-Modified and an ETag; a request that names the
version it has (If-None-Match, If-Modified-Since) gets 304 Not Modified. A file the build wrote
compressed beside it (NAME.br, NAME.gz) is sent in its compressed form to a browser that takes that
encoding, with Content-Encoding and Vary: Accept-Encoding. Nothing is cached without asking again
(Cache-Control: no-cache): the names carry no build hash, and the service worker keeps the copy
for offline play.

    python3 tools/web-serve.py FOLDER PORT
"""
import email.utils
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json", ".json": "application/json", ".woff2": "font/woff2",
    ".png": "image/png", ".txt": "text/plain; charset=utf-8",
}
# Preferred first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings the request accepts (a q of 0 refuses one)."""
    taken = set()
    for part in header.split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name)
    return taken


class Page(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404, "File not found")
            return None
        served, encoding = path, None
        takes = accepted(self.headers.get("Accept-Encoding", ""))
        has_variants = False
        for name, suffix in ENCODINGS:
            if not os.path.isfile(path + suffix):
                continue
            has_variants = True
            if encoding is None and name in takes and os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                served, encoding = path + suffix, name
        st = os.stat(served)
        etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-" + encoding if encoding else "")
        modified = email.utils.formatdate(int(st.st_mtime), usegmt=True)

        def common():
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", modified)
            self.send_header("Cache-Control", "no-cache")
            if has_variants:
                self.send_header("Vary", "Accept-Encoding")

        if self.not_modified(etag, int(st.st_mtime)):
            self.send_response(304)
            common()
            self.end_headers()
            return None
        f = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(st.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        common()
        self.end_headers()
        return f

    def not_modified(self, etag, mtime):
        match = self.headers.get("If-None-Match")
        if match is not None:
            tags = [t.strip() for t in match.split(",")]
            return "*" in tags or etag in tags or "W/" + etag in tags
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return email.utils.parsedate_to_datetime(since).timestamp() >= mtime
            except (TypeError, ValueError):
                return False
        return False


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    os.chdir(folder)
    http.server.ThreadingHTTPServer(("0.0.0.0", port), Page).serve_forever()


if __name__ == "__main__":
    main()
