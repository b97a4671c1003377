"""Loopback servers for the online tests, all in one process.

- an FTP server holding the built-in account, with the folders "/cheats/" and "/mail/";
  a session starts in the login folder "/login", which has folders "cheats" and "mail" of
  its own, so that only an upload that names its folder from the root lands in "/cheats/";
- misbehaving FTP servers on the same account and folders: one that refuses HELP but
  stores files as usual, one that drops the session once part of an upload has arrived,
  one that drops it after the whole upload instead of confirming it, and one that
  accepts the data connection of an upload but never reads from it nor answers;
- an FTP server that refuses every login, and one that lets the account in but refuses
  to store any file;
- an HTTP server that serves the files of <state>/www byte for byte, answers
  /status/<code> with that status, streams a body without end for /endless/<any>,
  redirects /redirect/<n>/<path> n more times through /redirect/ and then to /<path>,
  redirects /redirect-to?url=<address> to that address, serves /delay/<ms>/<path> as
  /<path> after that many milliseconds, announces <bytes> for /large/<bytes> but sends
  only the first KiB and then holds the connection,
  counts the requests per path (/__count?path=/x) and those it had as a proxy (PUT and
  CONNECT, answered 502, counted as /__proxy), tells how many bytes the last ended
  stream of a path sent (/__streamed?path=/x, -1 while none has ended) and stops
  everything on /__shutdown;
- the same HTTP server over TLS ("https"), with a self-signed certificate for 127.0.0.1
  in <state>/tls-cert.pem, when the openssl tool is there to make one;
- a TCP server that accepts connections and never answers;
- a port on which nothing listens.

The chosen ports go to <state>/ports.json, written last, so that its presence means
that every server is up. Run with Debian's /usr/bin/python3 (pyftpdlib).
"""

import argparse
import http.server
import json
import os
import socket
import ssl
import subprocess
import threading
import time
import urllib.parse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

# A forgotten server must not outlive a test run by much.
MAX_LIFETIME_SECONDS = 2 * 60 * 60
# Where a session of the built-in account starts, below the root.
LOGIN_FOLDER = "/login"
# The closing server drops the session once this much of an upload has arrived.
CLOSE_AFTER_BYTES = 64 * 1024
# An endless body still ends by itself, after this much or this long.
ENDLESS_MAX_BYTES = 8 * 1024 * 1024 * 1024
ENDLESS_MAX_SECONDS = 120


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Counts:
    def __init__(self):
        self.lock = threading.Lock()
        self.by_path = {}

    def add(self, path):
        with self.lock:
            self.by_path[path] = self.by_path.get(path, 0) + 1

    def get(self, path):
        with self.lock:
            return self.by_path.get(path, 0)


class Streams:
    """Bytes sent by the last ended endless stream of each path."""

    def __init__(self):
        self.lock = threading.Lock()
        self.sent = {}

    def ended(self, path, sent):
        with self.lock:
            self.sent[path] = sent

    def get(self, path):
        with self.lock:
            return self.sent.get(path, -1)


def make_http_handler(www, counts, streams, stop):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, fmt, *args):
            pass

        def answer(self, code, body, content_type="text/plain"):
            self.send_response(code)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            if url.path == "/__shutdown":
                self.answer(200, b"bye")
                stop.set()
                return
            if url.path == "/__count":
                query = urllib.parse.parse_qs(url.query)
                path = query.get("path", [""])[0]
                self.answer(200, str(counts.get(path)).encode())
                return
            if url.path == "/__streamed":
                query = urllib.parse.parse_qs(url.query)
                path = query.get("path", [""])[0]
                self.answer(200, str(streams.get(path)).encode())
                return
            counts.add(url.path)
            if url.path.startswith("/redirect/"):
                hops, _, rest = url.path[len("/redirect/"):].partition("/")
                more = int(hops) - 1
                self.redirect("/redirect/%d/%s" % (more, rest) if more >= 0 else "/" + rest)
                return
            if url.path == "/redirect-to":
                self.redirect(urllib.parse.parse_qs(url.query).get("url", ["/"])[0])
                return
            if url.path.startswith("/delay/"):
                ms, _, rest = url.path[len("/delay/"):].partition("/")
                time.sleep(int(ms) / 1000)
                url = urllib.parse.urlsplit("/" + rest)
            if url.path.startswith("/large/"):
                self.large(int(url.path[len("/large/"):]))
                return
            if url.path.startswith("/endless/"):
                self.stream(url.path)
                return
            if url.path.startswith("/status/"):
                code = int(url.path[len("/status/"):])
                self.answer(code, b"<html><body>status %d</body></html>" % code, "text/html")
                return
            local = os.path.normpath(os.path.join(www, url.path.lstrip("/")))
            if not local.startswith(www) or not os.path.isfile(local):
                self.answer(404, b"<html><body>Not Found</body></html>", "text/html")
                return
            with open(local, "rb") as f:
                self.answer(200, f.read())

        def redirect(self, location):
            self.send_response(302)
            self.send_header("Location", location)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def large(self, size):
            # Announces the size, sends the first KiB and holds the connection until the
            # client closes it.
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.write(b"2" * min(size, 1024))
            self.connection.settimeout(30)
            try:
                self.rfile.read(1)
            except OSError:
                pass
            self.close_connection = True

        # Asked as a proxy (an upload sent through it): counted under /__proxy and
        # answered as a proxy that cannot reach the server would answer.
        def proxied(self):
            counts.add("/__proxy")
            self.answer(502, b"<html><body>Bad Gateway</body></html>", "text/html")

        def do_PUT(self):
            self.proxied()

        def do_CONNECT(self):
            self.proxied()

        def stream(self, path):
            # No length, no end: only the client's closing stops it (or the bounds above).
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.connection.settimeout(30)
            chunk = b"21.03\n" * 10000
            sent = 0
            deadline = time.monotonic() + ENDLESS_MAX_SECONDS
            try:
                while sent < ENDLESS_MAX_BYTES and time.monotonic() < deadline:
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except OSError:
                pass
            streams.ended(path, sent)
            self.close_connection = True

    return Handler


class AccountHandler(FTPHandler):
    """Starts every session in the login folder instead of the root."""

    def on_login(self, username):
        self.fs.cwd = LOGIN_FOLDER


class NoHelpHandler(AccountHandler):
    """Refuses HELP and works as usual otherwise."""

    def ftp_HELP(self, line):
        self.respond("502 HELP not implemented.")


class ClosingDTP(DTPHandler):
    """Drops the whole session, control connection included, in the middle of an upload."""

    def handle_read(self):
        DTPHandler.handle_read(self)
        if not self._closed and self.tot_bytes_received >= CLOSE_AFTER_BYTES:
            self.cmd_channel.close()

    handle_read_event = handle_read


class UnconfirmedDTP(DTPHandler):
    """Receives the whole upload, then drops the session instead of confirming it."""

    def handle_close(self):
        self.cmd_channel.close()


class StallingDTP(DTPHandler):
    """Accepts the data connection of an upload, then never reads from it nor answers."""

    timeout = 0  # no idle check that would end the stall

    def enable_receiving(self, type, cmd):
        DTPHandler.enable_receiving(self, type, cmd)
        self.del_channel()


def tls_context(state):
    """A server context with a fresh self-signed certificate for 127.0.0.1; None when the
    openssl tool cannot make one."""
    cert = os.path.join(state, "tls-cert.pem")
    key = os.path.join(state, "tls-key.pem")
    try:
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", cert],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=60)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        return context
    except (OSError, subprocess.SubprocessError, ssl.SSLError):
        return None


def silent_server(listener):
    # Accept and hold every connection without ever sending a byte.
    held = []
    while True:
        try:
            conn, _ = listener.accept()
        except OSError:
            return
        held.append(conn)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    args = parser.parse_args()

    state = os.path.abspath(args.state)
    ftp_root = os.path.join(state, "ftp")
    refusing_root = os.path.join(state, "ftp-refusing")
    www = os.path.join(state, "www")
    login = os.path.join(ftp_root, LOGIN_FOLDER.lstrip("/"))
    folders = [os.path.join(root, name) for root in (ftp_root, login) for name in ("cheats", "mail")]
    for d in folders + [refusing_root, www]:
        os.makedirs(d, exist_ok=True)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, ftp_root, perm="elradfmw")
    handler = type("Account", (AccountHandler,), {"authorizer": authorizer})
    ftp = FTPServer(("127.0.0.1", 0), handler)
    # The misbehaving servers store into the same folders, with the same account and
    # login folder.
    misbehaving = {
        "ftp_nohelp": type("NoHelp", (NoHelpHandler,), {"authorizer": authorizer}),
        "ftp_closing": type("Closing", (AccountHandler,),
                            {"authorizer": authorizer, "dtp_handler": ClosingDTP}),
        "ftp_unconfirmed": type("Unconfirmed", (AccountHandler,),
                                {"authorizer": authorizer, "dtp_handler": UnconfirmedDTP}),
        "ftp_stalling": type("Stalling", (AccountHandler,),
                             {"authorizer": authorizer, "dtp_handler": StallingDTP}),
    }
    # The same account and folders, allowed to look but not to store.
    read_only = DummyAuthorizer()
    read_only.add_user(args.user, args.password, ftp_root, perm="elr")
    misbehaving["ftp_readonly"] = type("ReadOnly", (AccountHandler,), {"authorizer": read_only})
    misbehaving_servers = {name: FTPServer(("127.0.0.1", 0), h) for name, h in misbehaving.items()}

    # Knows no account at all, so every login is refused.
    # pyftpdlib waits 3 seconds before answering a failed login; the tests need not.
    refusing = type("RefusingHandler", (FTPHandler,),
                    {"authorizer": DummyAuthorizer(), "auth_failed_timeout": 0.05})
    ftp_refusing = FTPServer(("127.0.0.1", 0), refusing)

    stop = threading.Event()
    counts = Counts()
    streams = Streams()
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                            make_http_handler(www, counts, streams, stop))
    httpd.daemon_threads = True
    httpsd = None
    context = tls_context(state)
    if context is not None:
        httpsd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                 make_http_handler(www, counts, streams, stop))
        httpsd.daemon_threads = True
        # The handshake happens in the request's own thread, so that a client that never
        # completes it holds up no one else.
        httpsd.socket = context.wrap_socket(httpsd.socket, server_side=True,
                                            do_handshake_on_connect=False)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    if httpsd is not None:
        threading.Thread(target=httpsd.serve_forever, daemon=True).start()
    threading.Thread(target=silent_server, args=(listener,), daemon=True).start()
    # All FTP servers live on pyftpdlib's one shared I/O loop.
    threading.Thread(target=ftp.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()

    ports = {
        "ftp": ftp.socket.getsockname()[1],
        "ftp_refusing": ftp_refusing.socket.getsockname()[1],
        "http": httpd.server_address[1],
        "silent": listener.getsockname()[1],
        "closed": free_port(),
        "pid": os.getpid(),
    }
    for name, server in misbehaving_servers.items():
        ports[name] = server.socket.getsockname()[1]
    if httpsd is not None:
        ports["https"] = httpsd.server_address[1]
    tmp = os.path.join(state, "ports.json.tmp")
    with open(tmp, "w") as f:
        json.dump(ports, f)
    os.replace(tmp, os.path.join(state, "ports.json"))

    stop.wait(MAX_LIFETIME_SECONDS)
    try:
        os.remove(os.path.join(state, "ports.json"))
    except OSError:
        pass
    httpd.shutdown()
    # The FTP loop runs in its own thread; leaving the process ends it with everything
    # it holds open.
    os._exit(0)


if __name__ == "__main__":
    main()
