#!/usr/bin/env python3
"""A content host on 127.0.0.1 for the web and cross-promotion tests.

Started by a test as `https_host.py DIR`. It makes its certificates in DIR with openssl (a
good authority, a rogue one, and three server certificates), listens on four ephemeral ports
and prints one line:

    READY good=PORT rogue=PORT wrong=PORT plain=PORT ca=DIR/ca.pem

  good   HTTPS, certificate for 127.0.0.1 from the good authority (the one tests trust)
  rogue  HTTPS, certificate for 127.0.0.1 from an authority nobody trusts
  wrong  HTTPS, certificate from the good authority for another host name
  plain  HTTP, the same files without TLS

Every request is appended to DIR/requests.log as "SERVER PATH". Paths are
"/CASE/Content/Cross%20Promo/FILE": CASE picks one row of the table below, whose files
override those of the "good" row. Anything else is answered 404.

The host stops when its standard input closes (the test ends or dies), on SIGTERM, or after
MAX_LIFETIME seconds; every wait inside it is bounded.
"""

import http.server
import os
import signal
import socketserver
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib

MAX_LIFETIME = 600.0
STALL_SECONDS = 120.0
TRICKLE_INTERVAL = 0.2
FOLDER = "/Content/Cross%20Promo/"

STOP = threading.Event()


def png(width, height, rgba, compress_level=9):
    """An 8-bit RGBA PNG of one flat color."""
    row = b"\x00" + bytes(rgba) * width
    raw = row * height
    return png_from_rows(width, height, 6, zlib.compress(raw, compress_level))


def png_from_rows(width, height, color_type, idat):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) +
            chunk(b"IEND", b""))


def png_bomb(side=16384):
    """A gray picture of side x side pixels (a quarter gigabyte) in a few hundred kilobytes."""
    compressor = zlib.compressobj(9)
    row = b"\x00" * (side + 1)
    parts = [compressor.compress(row) for _ in range(side)]
    parts.append(compressor.flush())
    return png_from_rows(side, side, 0, b"".join(parts))


def ok(body, content_type="text/plain"):
    return ("ok", body, content_type)


GOOD_FEED = b"3|org.colorwood.bubblegarden;5|org.colorwood.starpuzzle;9|org.colorwood.app;"

# One row per case; each maps a file name to how it is answered.
CASES = {
    "good": {
        "version.txt": ok(b"1.5"),
        "CrossPromo.txt": ok(GOOD_FEED),
        "3.png": ok(png(64, 64, (240, 96, 64, 255)), "image/png"),
        "5.png": ok(png(64, 64, (64, 160, 240, 255)), "image/png"),
    },
    "version-2": {"version.txt": ok(b"2")},
    "version-spaced": {"version.txt": ok(b" 2\n")},
    "version-comma": {"version.txt": ok(b"1,5")},
    "version-abc": {"version.txt": ok(b"abc")},
    "version-empty": {"version.txt": ok(b"")},
    "version-nan": {"version.txt": ok(b"nan")},
    "version-huge": {"version.txt": ok(b"1e400")},
    "version-404": {"version.txt": ("status", 404)},
    "version-500": {"version.txt": ("status", 500)},
    "version-html": {"version.txt": ok(b"<html><body>Welcome</body></html>", "text/html")},
    "version-big": {"version.txt": ok(b"1" * (10 * 1024 * 1024))},
    "version-stalled": {"version.txt": ("stall",)},
    "version-trickle": {"version.txt": ("trickle", b"1.5" + b"0" * 200)},
    "version-to-http": {"version.txt": ("redirect", "http://127.0.0.1:{plain}/good" + FOLDER +
                                        "version.txt")},
    "version-to-file": {"version.txt": ("redirect", "file:///etc/hostname")},
    "version-to-https": {"version.txt": ("redirect", "https://127.0.0.1:{good}/version-2" +
                                         FOLDER + "version.txt")},
    "version-loop": {"version.txt": ("redirect", "https://127.0.0.1:{good}/version-loop" +
                                     FOLDER + "version.txt")},
    "feed-hostile": {
        "version.txt": ok(b"3"),
        "CrossPromo.txt": ok(b"../3|org.colorwood.evil;3?x|org.colorwood.q;3#|org.colorwood.f;"
                             b"a3|org.colorwood.letters;4|org.colorwood&x;6|org:colorwood;"
                             b"8|org colorwood;nobar;;\r\n 5|org.colorwood.starpuzzle \r\n;"),
    },
    "feed-html": {"version.txt": ok(b"4"),
                  "CrossPromo.txt": ok(b"<html><body>Not found</body></html>", "text/html")},
    "feed-binary": {"version.txt": ok(b"4"),
                    "CrossPromo.txt": ok(bytes(range(256)) * 64, "application/octet-stream")},
    "feed-big": {"version.txt": ok(b"4"), "CrossPromo.txt": ok(b"3|a.b;" * (2 * 1024 * 1024))},
    "feed-many": {"version.txt": ok(b"4"),
                  "CrossPromo.txt": ok(b";".join(b"%d|org.colorwood.app%d" % (i, i)
                                                 for i in range(100000)))},
    "feed-404": {"version.txt": ok(b"4"), "CrossPromo.txt": ("status", 404)},
    "feed-500": {"version.txt": ok(b"4"), "CrossPromo.txt": ("status", 500)},
    "feed-stalled": {"version.txt": ok(b"4"), "CrossPromo.txt": ("stall",)},
    "icons-broken": {
        "3.png": ok(b"", "image/png"),
        "5.png": ok(png(4096, 4096, (1, 2, 3, 255), 1), "image/png"),
        "7.png": ("bomb",),
        "8.png": ok(b"<html>oops</html>", "text/html"),
    },
    "icons-stalled": {"3.png": ("stall",), "5.png": ("trickle", png(64, 64, (9, 9, 9, 255)))},
}

_bomb_lock = threading.Lock()
_bomb = []


def bomb_bytes():
    with _bomb_lock:
        if not _bomb:
            _bomb.append(png_bomb())
        return _bomb[0]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "ContentHost/1"
    timeout = 10

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.log(self.path)
        answer = self.lookup(self.path)
        kind = answer[0]
        if kind == "ok":
            self.send(200, answer[1], answer[2])
        elif kind == "status":
            self.send(answer[1], b"<html>error %d</html>" % answer[1], "text/html")
        elif kind == "redirect":
            target = answer[1].format(**self.server.ports)
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
        elif kind == "bomb":
            self.send(200, bomb_bytes(), "image/png")
        elif kind == "stall":
            deadline = time.monotonic() + STALL_SECONDS
            while not STOP.is_set() and time.monotonic() < deadline:
                STOP.wait(0.1)
        elif kind == "trickle":
            body = answer[1]
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            for i in range(len(body)):
                if STOP.is_set():
                    break
                try:
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                except OSError:
                    break
                STOP.wait(TRICKLE_INTERVAL)
        self.close_connection = True

    def lookup(self, path):
        parts = path.split("/", 2)
        if len(parts) < 3 or parts[1] not in CASES:
            return ("status", 404)
        case, rest = parts[1], "/" + parts[2]
        if not rest.startswith(FOLDER):
            return ("status", 404)
        # A query only tells otherwise equal requests apart; the file is what counts.
        name = rest[len(FOLDER):].split("?", 1)[0]
        table = CASES[case]
        if name in table:
            return table[name]
        return CASES["good"].get(name, ("status", 404))

    def send(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, name, context, log, ports):
        super().__init__(("127.0.0.1", 0), Handler)
        self.name = name
        self.context = context
        self.log_file = log
        self.ports = ports

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread, so a slow client never holds up
        # the others.
        if self.context is not None:
            request.settimeout(10)
            try:
                request = self.context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                # The client refused the certificate: that is the point of some servers.
                return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass

    def log(self, path):
        with LOG_LOCK:
            self.log_file.write("%s %s\n" % (self.name, path))
            self.log_file.flush()


LOG_LOCK = threading.Lock()


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)


def make_authority(folder, name):
    key, cert = os.path.join(folder, name + ".key"), os.path.join(folder, name + ".pem")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + name,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, cert


def make_server_cert(folder, name, authority, alt_name):
    key, csr = os.path.join(folder, name + ".key"), os.path.join(folder, name + ".csr")
    cert, ext = os.path.join(folder, name + ".pem"), os.path.join(folder, name + ".ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\n"
                "extendedKeyUsage=serverAuth\n" % alt_name)
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=" + name)
    openssl("x509", "-req", "-in", csr, "-CA", authority[1], "-CAkey", authority[0],
            "-CAcreateserial", "-out", cert, "-days", "2", "-extfile", ext)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    good_ca = make_authority(folder, "ca")
    rogue_ca = make_authority(folder, "rogue-ca")
    contexts = {
        "good": make_server_cert(folder, "server", good_ca, "IP:127.0.0.1"),
        "rogue": make_server_cert(folder, "rogue", rogue_ca, "IP:127.0.0.1"),
        "wrong": make_server_cert(folder, "wrong", good_ca, "DNS:wrong.example.org"),
        "plain": None,
    }
    log = open(os.path.join(folder, "requests.log"), "a", buffering=1)
    ports = {}
    servers = []
    for name, context in contexts.items():
        server = Server(name, context, log, ports)
        ports[name] = server.server_address[1]
        servers.append(server)
    threads = [threading.Thread(target=s.serve_forever, kwargs={"poll_interval": 0.1},
                                daemon=True) for s in servers]
    for t in threads:
        t.start()

    signal.signal(signal.SIGTERM, lambda *_: STOP.set())
    watcher = threading.Thread(target=lambda: (sys.stdin.read(), STOP.set()), daemon=True)
    watcher.start()
    print("READY good=%d rogue=%d wrong=%d plain=%d ca=%s" %
          (ports["good"], ports["rogue"], ports["wrong"], ports["plain"], good_ca[1]),
          flush=True)
    STOP.wait(MAX_LIFETIME)
    STOP.set()
    for s in servers:
        s.shutdown()
        s.server_close()
    log.close()


if __name__ == "__main__":
    main()
