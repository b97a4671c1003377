#!/usr/bin/python3
"""Times the keystrokes of the real nkr program from outside, on an X server.

The program is started in an application folder of its own holding a copy of a library
(as a user starts it); keys go to it through the XTEST extension, as from a keyboard, and
the clock of each key stops at the LAST change of the program's window that the key
causes, seen through the DAMAGE extension (every image the program puts on its window
damages it). A key is over once the window has stayed unchanged for a while (QUIET).

Measured, at the window's default size and maximised (by the window manager):
- every letter of several words typed into the search field (Ctrl+F, which also selects
  the text, so that the next word replaces it): median, slowest letter and the paints per
  key; the paints are counted in a second start of the program with Qt's painting log on
  ("Flushing ... of MainWindow": one line each time the window's image goes to the
  screen), so that the log costs the timed keys nothing;
- for comparison, Page Down and Page Up in the game list, each painting every visible row;
- the program's peak resident size (VmHWM) after the start, after the searches and after
  opening the cheat window of the biggest game.

Run inside an X server (bench/run.sh uses xvfb-run); uses python3-xlib, so run with
/usr/bin/python3. Linux only (/proc). Writes a result file in the format of nkr_bench's
JSON (bench/join_results.py adds its rows to another).
"""

import argparse
import json
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, Xatom, display
from Xlib.ext import damage, xtest

MAIN_TITLE = "NKR - Kaliberon. v21.03 By Kaliberon"
SUPPORT_TITLE = "Do you want to help me?"
QUIET = 0.15  # seconds without a change of the window: the key's work is over
KEY_TIMEOUT = 5.0


def median(values):
    return statistics.median(values) if values else -1


def row(key, operation, samples, unit="ms", ratio=None, goal=None, met=None, note=None):
    result = {"key": key, "operation": operation, "unit": unit, "runs": len(samples),
              "median": median(samples), "min": min(samples) if samples else -1,
              "max": max(samples) if samples else -1, "samples": samples}
    if ratio:
        result["ratio"] = {"name": ratio[0], "value": ratio[1]}
    if goal:
        result["goal"] = goal
        result["met"] = bool(met)
    if note:
        result["note"] = note
    return result


class Program:
    """One start of nkr in a fresh application folder with a copy of the library."""

    def __init__(self, args, paint_log=False):
        self.args = args
        self.dpy = display.Display()
        if not self.dpy.has_extension("DAMAGE") or not self.dpy.has_extension("XTEST"):
            sys.exit("the X server lacks DAMAGE or XTEST")
        self.dpy.damage_query_version()
        self.root = tempfile.mkdtemp(prefix="nkr-xkeys-", dir=args.work)
        shutil.copy2(os.path.join(args.library, "database"), self.root)
        os.makedirs(os.path.join(self.root, "config"))
        os.makedirs(os.path.join(self.root, "cheats"))
        with open(os.path.join(self.root, "config", "options.ini"), "w") as options:
            options.write("[Options]\npath=%s\nupdate=0\n" % os.path.join(self.root, "cheats"))
        self.program = os.path.join(self.root, "nkr")
        shutil.copy2(args.program, self.program)
        env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
        env["QT_QPA_PLATFORM"] = "xcb"
        if paint_log:
            env["QT_LOGGING_RULES"] = "qt.widgets.painting=true"
            env["QT_MESSAGE_PATTERN"] = "%{time process} %{message}"
        self.paint_log = paint_log
        self.process = None
        self.window = None
        # The support prompt comes up at random on one start in five, decided by the
        # second the program starts in; such a start is repeated in the next second.
        for _ in range(10):
            self.launched = time.monotonic()
            self.process = subprocess.Popen(
                [self.program], cwd=self.root, env=env, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE if paint_log else subprocess.DEVNULL)
            self.window = self._wait_window()
            if self.window is not None:
                break
            self.process.kill()
            self.process.wait()
            second = int(time.time())
            while int(time.time()) == second:
                time.sleep(0.02)
        if self.window is None:
            sys.exit("the main window never came up")
        self.log = b""
        if paint_log:
            os.set_blocking(self.process.stderr.fileno(), False)
        self.damage = self.window.damage_create(damage.DamageReportRawRectangles)
        self.dpy.sync()
        self.settle(1.0)

    def _titles(self):
        found = []
        pending = [self.dpy.screen().root]
        while pending:
            window = pending.pop()
            try:
                name = window.get_wm_name()
                attributes = window.get_attributes()
                children = window.query_tree().children
            except Exception:
                continue
            if name and attributes.map_state == X.IsViewable:
                found.append((name, window))
            pending.extend(children)
        return found

    def _wait_window(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            for name, window in self._titles():
                if name == SUPPORT_TITLE:
                    return None
                if name == MAIN_TITLE:
                    return window
            if self.process.poll() is not None:
                sys.exit("nkr ended at its start")
            time.sleep(0.02)
        return None

    def status(self, field):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) / 1024.0
        return -1

    def read_log(self):
        if self.paint_log:
            try:
                chunk = self.process.stderr.read()
            except BlockingIOError:
                chunk = None
            if chunk:
                self.log += chunk
        flushes = self.log.count(b"Flushing QRegion")
        return flushes

    def settle(self, quiet=QUIET, timeout=KEY_TIMEOUT):
        """Reads the window's damage until it stays unchanged for quiet seconds; returns
        the time of the last change (or None) and the number of damage events."""
        last = None
        events = 0
        start = time.perf_counter()
        fd = self.dpy.fileno()
        while True:
            while self.dpy.pending_events():
                event = self.dpy.next_event()
                if type(event).__name__ == "DamageNotify":  # a class made per display
                    last = time.perf_counter()
                    events += 1
            now = time.perf_counter()
            since = now - (last if last is not None else start)
            if since >= quiet or now - start > timeout:
                break
            select.select([fd], [], [], quiet - since)
        # The damage is taken as seen, so that later changes report again.
        self.dpy.damage_subtract(self.damage, 0, 0)
        self.dpy.sync()
        return last, events

    def keysym(self, name):
        return self.dpy.keysym_to_keycode(XK.string_to_keysym(name))

    def press(self, *keys, release=True):
        """Sends one key combination ("ctrl", "f"; "Page_Down"; "a") pressed and, unless
        told otherwise, released; returns the time sent."""
        codes = [self.keysym({"ctrl": "Control_L", "shift": "Shift_L"}.get(k, k))
                 for k in keys]
        sent = time.perf_counter()
        for code in codes:
            xtest.fake_input(self.dpy, X.KeyPress, code)
        if release:
            self.release(codes)
        self.dpy.flush()
        return sent

    def release(self, codes):
        for code in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.flush()

    def timed(self, *keys):
        """One key press, from sending it to the last change of the window it causes, in
        ms, and the window's paints it caused (counted from the log when it is on); then
        the key is released, as a finger does a moment later. (Qt's line edit paints its
        cursor again on the release: a paint of the release, not of the search.)"""
        before = self.read_log()
        sent = self.press(*keys, release=False)
        last, _ = self.settle()
        painted = self.read_log() - before
        self.release([self.keysym(k) for k in keys])
        self.settle()
        return ((last - sent) * 1000.0 if last else -1), painted

    def maximise(self):
        root = self.dpy.screen().root
        state = self.dpy.intern_atom("_NET_WM_STATE")
        horizontal = self.dpy.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ")
        vertical = self.dpy.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT")
        from Xlib.protocol import event as xevent
        message = xevent.ClientMessage(window=self.window, client_type=state,
                                       data=(32, [1, horizontal, vertical, 1, 0]))
        root.send_event(message, event_mask=X.SubstructureRedirectMask |
                        X.SubstructureNotifyMask)
        self.dpy.flush()
        self.settle(1.0)

    def size(self):
        geometry = self.window.get_geometry()
        return geometry.width, geometry.height

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        try:
            self.dpy.close()
        except Exception:
            pass
        shutil.rmtree(self.root, ignore_errors=True)


def type_words(program, words, runs):
    """Each word typed letter by letter after Ctrl+F, runs times; per letter the times."""
    letters = {}
    paints = []
    for run in range(runs + 1):
        for word in words:
            program.press("ctrl", "f")
            program.settle()
            for index, letter in enumerate(word):
                ms, painted = program.timed(letter)
                if run > 0:  # the first pass warms up
                    letters.setdefault((word, index), []).append(ms)
                    paints.append(painted)
    return letters, paints


def page_repaints(program, runs):
    """Page Down and Page Up in the game list, alternately: each paints every row shown."""
    times = []
    for run in range(runs + 1):
        for key in ("Page_Down", "Page_Up"):
            ms, _ = program.timed(key)
            if run > 0:
                times.append(ms)
    return times


def measure(args):
    words = args.words.split(",")
    rows = []
    notes = []
    memory = {}
    for size in ("default", "maximised"):
        label = "" if size == "default" else ", maximised"
        suffix = "" if size == "default" else "-max"
        program = Program(args)
        try:
            if size == "maximised":
                program.maximise()
            width, height = program.size()
            if size == "default":
                memory["start"] = program.status("VmHWM")
            # The list has the keyboard at the start.
            pages = page_repaints(program, args.runs)
            letters, _ = type_words(program, words, args.runs)
            if size == "default":
                memory["search"] = program.status("VmHWM")
                # The biggest game's cheats: its name searched, Tab to the list, Return.
                program.press("ctrl", "f")
                program.settle()
                for letter in args.huge_game.split(":")[-1].strip().lower():
                    program.press(letter if letter != " " else "space")
                program.settle(0.5)
                program.press("Tab")
                program.settle()
                program.press("Return")
                program.settle(2.0)
                titles = [name for name, _ in program._titles()]
                opened = any(args.huge_game.lower() in name.lower() for name in titles)
                memory["cheats"] = program.status("VmHWM") if opened else -1
        finally:
            program.close()

        every = [ms for samples in letters.values() for ms in samples]
        slowest = max(letters, key=lambda k: median(letters[k]))
        slow = letters[slowest]
        typed = "%s -> \"%s\"" % (",".join(words), slowest[0][: slowest[1] + 1])
        page = median(pages)
        where = "%dx%d window" % (width, height)
        rows.append(row("x-page" + suffix, "repaint the visible rows, real program" + label,
                        pages, note="Page Down / Page Up in the game list, %s, from the key "
                        "sent (XTEST) to the window's last change (DAMAGE)" % where))
        rows.append(row("x-keystroke" + suffix,
                        "keystroke in the search field, real program" + label, every,
                        ratio=("x repaint", median(every) / page),
                        note="every letter of %s typed after Ctrl+F, %s, from the key sent "
                        "(XTEST) to the window's last change (DAMAGE)" % (args.words, where)))
        rows.append(row("x-keystroke-slowest" + suffix,
                        "keystroke, slowest letter, real program" + label, slow,
                        ratio=("x repaint", median(slow) / page),
                        goal="<= 6 ms, <= 2 x repaint",
                        met=median(slow) <= 6 and median(slow) / page <= 2,
                        note="the letter with the highest median: %s" % typed))

    # The paints per key, counted from Qt's painting log in a start of their own.
    program = Program(args, paint_log=True)
    try:
        _, paints = type_words(program, words, 1)
    finally:
        program.close()
    once = sum(1 for p in paints if p == 1)
    rows.append(row("x-keystroke-paints", "paints per keystroke, real program",
                    [float(p) for p in paints], unit="",
                    goal="one", met=max(paints) == 1 if paints else False,
                    note="the main window's images put on the screen per letter (Qt's "
                    "painting log, \"Flushing\"), %d of %d letters painted once, most %d"
                    % (once, len(paints), max(paints) if paints else -1)))

    for key, operation in (("start", "start-up"), ("search", "start-up and searches"),
                           ("cheats", "the biggest game's cheat window opened")):
        value = memory.get(key, -1)
        rows.append(row("x-memory-" + key, "peak memory of the real program, " + operation,
                        [value], unit="MB", goal="< 90 MB", met=0 < value < 90,
                        note="VmHWM of nkr on the X server"
                        + ("" if value > 0 else ": NOT measured")))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--library", required=True,
                        help="a generated library folder (database, config/options.ini)")
    parser.add_argument("--manifest", help="the generator's manifest.json, for the big game")
    parser.add_argument("--words", default="dragon,street,kingdom,final")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work", default=None)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    for name in ("program", "library", "work"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    args.huge_game = "Final Odyssey: Ultimate Code Archive"
    if args.manifest:
        with open(args.manifest) as manifest:
            args.huge_game = json.load(manifest)["library"]["hugeGameName"]
    rows = measure(args)
    with open(args.out, "w") as out:
        json.dump({"results": rows}, out, indent=1)
    for r in rows:
        ratio = ", %.2f %s" % (r["ratio"]["value"], r["ratio"]["name"]) if "ratio" in r else ""
        verdict = (" (%s)" % ("met" if r["met"] else "MISSED")) if "goal" in r else ""
        print("%-58s %8.2f %s (max %.2f)%s%s" % (r["operation"], r["median"], r["unit"],
                                                 r["max"], ratio, verdict))
        if "note" in r:
            print("    " + r["note"])


if __name__ == "__main__":
    main()
