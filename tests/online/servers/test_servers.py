"""Loopback servers for the online tests, all in one process.

- an FTP server holding the built-in account, with the folders "/cheats/" and "/mail/";
- an FTP server that refuses every login;
- an HTTP server that serves the files of <state>/www byte for byte, answers
  /status/<code> with that status, counts the requests per path (/__count?path=/x)
  and stops everything on /__shutdown;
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
import threading
import time
import urllib.parse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

# A forgotten server must not outlive a test run by much.
MAX_LIFETIME_SECONDS = 2 * 60 * 60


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


def make_http_handler(www, counts, stop):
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
            counts.add(url.path)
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

    return Handler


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
    for d in (os.path.join(ftp_root, "cheats"), os.path.join(ftp_root, "mail"), refusing_root, www):
        os.makedirs(d, exist_ok=True)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, ftp_root, perm="elradfmw")
    handler = type("AccountHandler", (FTPHandler,), {"authorizer": authorizer})
    ftp = FTPServer(("127.0.0.1", 0), handler)

    # Knows no account at all, so every login is refused.
    # pyftpdlib waits 3 seconds before answering a failed login; the tests need not.
    refusing = type("RefusingHandler", (FTPHandler,),
                    {"authorizer": DummyAuthorizer(), "auth_failed_timeout": 0.05})
    ftp_refusing = FTPServer(("127.0.0.1", 0), refusing)

    stop = threading.Event()
    counts = Counts()
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_http_handler(www, counts, stop))
    httpd.daemon_threads = True

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    threading.Thread(target=silent_server, args=(listener,), daemon=True).start()
    # Both FTP servers live on pyftpdlib's one shared I/O loop.
    threading.Thread(target=ftp.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()

    ports = {
        "ftp": ftp.socket.getsockname()[1],
        "ftp_refusing": ftp_refusing.socket.getsockname()[1],
        "http": httpd.server_address[1],
        "silent": listener.getsockname()[1],
        "closed": free_port(),
        "pid": os.getpid(),
    }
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
