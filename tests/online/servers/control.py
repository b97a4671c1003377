"""Starts and stops the loopback test servers (test_servers.py) for a CTest fixture.

    control.py start <state dir> <ftp user> <ftp password>
    control.py stop <state dir>

"start" returns once <state>/ports.json exists, leaving the servers running in their
own session with no terminal or pipe of CTest's held open; "stop" asks them to end over
HTTP and waits for ports.json to go away.
"""

import json
import os
import shutil
import subprocess
import sys
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))


def read_ports(state):
    try:
        with open(os.path.join(state, "ports.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def stop(state):
    ports = read_ports(state)
    if ports is None:
        return 0
    try:
        urllib.request.urlopen("http://127.0.0.1:%d/__shutdown" % ports["http"], timeout=5).read()
    except OSError:
        pass
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if not os.path.exists(os.path.join(state, "ports.json")):
            return 0
        time.sleep(0.1)
    # Did not answer: end the one process this fixture started, by its id, after making
    # sure that the id still belongs to it.
    try:
        with open("/proc/%d/cmdline" % ports["pid"], "rb") as f:
            if b"test_servers.py" in f.read():
                os.kill(ports["pid"], 15)
    except OSError:
        pass
    try:
        os.remove(os.path.join(state, "ports.json"))
    except OSError:
        pass
    return 0


def start(state, user, password):
    os.makedirs(state, exist_ok=True)
    stop(state)  # a server left over from an interrupted run
    # Start from empty folders, so that no test can find a file of an earlier run.
    for folder in ("ftp", "www"):
        shutil.rmtree(os.path.join(state, folder), ignore_errors=True)
    log = open(os.path.join(state, "servers.log"), "ab")
    subprocess.Popen(
        [sys.executable, os.path.join(HERE, "test_servers.py"),
         "--state", state, "--user", user, "--password", password],
        stdin=subprocess.DEVNULL, stdout=log, stderr=log,
        start_new_session=True, close_fds=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if read_ports(state) is not None:
            print("servers up:", read_ports(state))
            return 0
        time.sleep(0.1)
    print("the test servers did not start; see", os.path.join(state, "servers.log"))
    return 1


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "start":
        return start(os.path.abspath(sys.argv[2]), sys.argv[3], sys.argv[4])
    if len(sys.argv) >= 3 and sys.argv[1] == "stop":
        return stop(os.path.abspath(sys.argv[2]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
