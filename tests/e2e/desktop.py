"""Runs the real nkr program on a private X server and drives it the way a person does.

Each `Desktop` owns one Xvfb server, one openbox window manager (so that closing a window
goes through a real window-manager close request) and one fresh folder holding a copy of
the nkr program, so that every start is a first start unless the test prepares the folder.
An installed program (installed=True) is run where it lies instead, and its files are
looked for in the user's data folder under the desktop's own home. Everything is torn down
on exit, also when the test fails.

Input goes through the XTEST extension (xdotool without --window), into whichever window
has the focus, exactly like a keyboard and a mouse. Waiting is always bounded: windows are
awaited by title with `xdotool search --sync`, files by polling.

Only the standard library is used; run with /usr/bin/python3.
"""

import configparser
import ctypes
import os
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# The sanitizer build is several times slower to start and to repaint; every bound below
# is generous for it and still short for a normal build, which finishes much sooner.
WINDOW_TIMEOUT = float(os.environ.get("NKR_E2E_WINDOW_TIMEOUT", "30"))
FILE_TIMEOUT = float(os.environ.get("NKR_E2E_FILE_TIMEOUT", "20"))
POLL = 0.05

MAIN_TITLE = "NKR - Kaliberon. v21.03 By Kaliberon"
SUPPORT_TITLE = "Do you want to help me?"
FOLDER_DIALOG_TITLE = "Please choose the *pcsx2*/cheats folder"


class E2EFailure(AssertionError):
    pass


def _die_with_parent():
    """Runs in each child before exec: the kernel ends it when this harness dies, also
    when the harness is killed outright (a test runner's time-out) and cannot clean up."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def _terminate_cleanly(signum, frame):
    raise SystemExit(128 + signum)


def stop_cleanly_on_signals():
    """A polite stop (Ctrl+C, a runner's SIGTERM) unwinds through the clean-up."""
    signal.signal(signal.SIGTERM, _terminate_cleanly)
    signal.signal(signal.SIGINT, _terminate_cleanly)


def _ere_escape(text):
    """Escapes text for xdotool's POSIX extended regular expressions."""
    return "".join("\\" + c if c in "\\^$.|?*+()[]{}" else c for c in text)


def poll(predicate, timeout, what):
    """Calls predicate until it returns something truthy; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise E2EFailure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(POLL)


def read_ini(path):
    """Reads a Qt INI file into {"Group/key": value}."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    values = {}
    for section in parser.sections():
        for key, value in parser.items(section):
            if len(value) >= 2 and value[0] == value[-1] == '"':
                value = value[1:-1]
            values[section + "/" + key] = value
    return values


class Image:
    """A screenshot as raw RGB rows."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def region(self, x0, y0, x1, y1):
        rows = []
        for y in range(y0, y1):
            start = (y * self.width + x0) * 3
            rows.append(self.data[start : start + (x1 - x0) * 3])
        return b"".join(rows)


def parse_ppm(raw):
    # P6 header: magic, width, height, maximum value, each separated by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos : pos + 1].isspace():
            pos += 1
        if raw[pos : pos + 1] == b"#":
            pos = raw.index(b"\n", pos) + 1
            continue
        end = pos
        while not raw[end : end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise E2EFailure("unexpected screenshot format %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    pos += 1
    return Image(width, height, raw[pos : pos + width * height * 3])


class Desktop:
    """One X server with a window manager and one copy of nkr in a fresh folder."""

    def __init__(self, nkr_binary, name="e2e", installed=False, screen=(1280, 1024)):
        self.nkr_binary = os.path.abspath(nkr_binary)
        self.name = name
        self.installed = installed
        self.screen = screen
        self.root = tempfile.mkdtemp(prefix="nkr-%s-" % name)
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        if installed:
            # Made by the program itself on its first start.
            self.program = self.nkr_binary
            self.app_dir = os.path.join(self.home, ".local", "share", "NKR")
        else:
            self.app_dir = os.path.join(self.root, "app")
            self.program = os.path.join(self.app_dir, "nkr")
            os.makedirs(self.app_dir)
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.xvfb = self.wm = self.nkr = None
        self.display = None
        self._logs = []

    # ----- life cycle -----

    def __enter__(self):
        try:
            self._start_x()
            if not self.installed:
                shutil.copy2(self.nkr_binary, self.program)
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None:
            self._report(value)
        self.close()
        return False

    def _log(self, name):
        path = os.path.join(self.root, name + ".log")
        handle = open(path, "wb")
        self._logs.append((name, path, handle))
        return handle

    def _start_x(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % self.screen,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent,
            stdout=self._log("xvfb"), stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WINDOW_TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(left, 0))
            if not ready:
                os.close(read_end)
                raise E2EFailure("Xvfb did not report its display number")
            chunk = os.read(read_end, 16)
            if not chunk:
                os.close(read_end)
                raise E2EFailure("Xvfb ended before reporting its display number")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                   stdin=subprocess.DEVNULL, stdout=self._log("openbox"),
                                   stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        # The window manager is ready once it has announced itself on the root window.
        poll(lambda: "window id" in self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                              check=False),
             WINDOW_TIMEOUT, "openbox to start")

    def env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "DESKTOP_", "GNOME_", "KDE_", "DBUS_"))}
        env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LC_ALL": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
        })
        return env

    def start_nkr(self):
        """Starts the program as a user does: no arguments, the copy from its own folder."""
        env = self.env()
        # Qt's own widgets everywhere: no desktop platform theme, so that the folder dialog
        # is Qt's and answers to the keyboard the same way on every machine.
        env["QT_QPA_PLATFORM"] = "xcb"
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1")
        log = self._log("nkr-start-%d" % (1 + sum(n.startswith("nkr") for n, _, _ in self._logs)))
        self.nkr = subprocess.Popen([self.program], cwd=self.root, env=env,
                                    stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        return self.nkr

    def wait_nkr_exit(self, timeout=None):
        try:
            return self.nkr.wait(timeout or WINDOW_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise E2EFailure("nkr did not end within %.0f s" % (timeout or WINDOW_TIMEOUT))

    def assert_running(self):
        if self.nkr is None or self.nkr.poll() is not None:
            raise E2EFailure("nkr is not running (exit code %s)" %
                             (self.nkr.returncode if self.nkr else None))

    def close(self):
        for process in (self.nkr, self.wm, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.nkr = self.wm = self.xvfb = None
        for _, _, handle in self._logs:
            handle.close()
        if os.environ.get("NKR_E2E_KEEP"):
            print("kept", self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    def _report(self, error):
        print("---- %s failed: %s" % (self.name, error), file=sys.stderr)
        if self.xvfb is not None and self.xvfb.poll() is None:
            try:
                print("visible windows: %r" % self.visible_windows(), file=sys.stderr)
                shot = os.path.join(os.environ.get("NKR_E2E_ARTIFACTS", tempfile.gettempdir()),
                                    "nkr-%s-failure.png" % self.name)
                self._run(["import", "-window", "root", shot], check=False)
                print("screen at failure: %s" % shot, file=sys.stderr)
            except Exception as e:  # the report must not hide the failure itself
                print("no window list: %s" % e, file=sys.stderr)
        for name, path, handle in self._logs:
            handle.flush()
            with open(path, "rb") as f:
                text = f.read().decode(errors="replace").strip()
            if text:
                print("---- %s output (last lines):\n%s" % (name, "\n".join(text.splitlines()[-40:])),
                      file=sys.stderr)

    # ----- X helpers -----

    def _run(self, args, check=True, timeout=None):
        result = subprocess.run(args, env=self.env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout or WINDOW_TIMEOUT)
        if check and result.returncode != 0:
            raise E2EFailure("%s failed: %s" % (" ".join(args), result.stderr.decode().strip()))
        return result.stdout.decode(errors="replace")

    def xdo(self, *args, check=True, timeout=None):
        return self._run(["xdotool"] + [str(a) for a in args], check=check, timeout=timeout)

    def window_name(self, wid):
        return self.xdo("getwindowname", wid, check=False).rstrip("\n")

    def visible_windows(self):
        """[(id, title)] of every mapped window that has a title."""
        ids = self.xdo("search", "--onlyvisible", "--name", ".", check=False).split()
        windows = [(wid, self.window_name(wid)) for wid in ids]
        return [(wid, name) for wid, name in windows if name]

    def find_windows(self, title):
        """Ids of the mapped windows whose title is exactly title."""
        pattern = "^" + _ere_escape(title) + "$"
        ids = self.xdo("search", "--onlyvisible", "--name", pattern, check=False).split()
        return [wid for wid in ids if self.window_name(wid) == title]

    def wait_window(self, title, timeout=None):
        """Waits for a mapped window titled exactly title and returns its id."""
        timeout = timeout or WINDOW_TIMEOUT
        pattern = "^" + _ere_escape(title) + "$"
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise E2EFailure("window %r did not appear within %.0f s; visible: %r" %
                                 (title, timeout, self.visible_windows()))
            self.assert_running()
            try:
                # Bounded in slices so that a crash of nkr is noticed while waiting.
                out = self.xdo("search", "--sync", "--onlyvisible", "--name", pattern,
                               check=False, timeout=min(left, 2))
            except subprocess.TimeoutExpired:
                continue
            exact = [wid for wid in out.split() if self.window_name(wid) == title]
            if exact:
                return exact[0]
            time.sleep(POLL)

    def wait_gone(self, title, timeout=None):
        poll(lambda: not self.find_windows(title), timeout or WINDOW_TIMEOUT,
             "window %r to close" % title)

    def assert_stays_absent(self, title, seconds):
        """Checks, for a short while, that no window titled title comes up (or stays)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.find_windows(title):
                raise E2EFailure("unexpected window %r" % title)
            time.sleep(POLL)

    def activate(self, wid):
        """Gives the window the focus through the window manager, like a click on it."""
        def active():
            if self.xdo("getactivewindow", check=False).strip() == str(wid):
                return True
            self.xdo("windowactivate", wid, check=False)
            return False
        poll(active, WINDOW_TIMEOUT, "window %s (%s) to become active" %
             (wid, self.window_name(wid)))

    def key(self, wid, *keys):
        """Presses keys (xdotool key names) with the focus on window wid."""
        self.activate(wid)
        self.xdo("key", "--delay", "40", *keys)

    def type(self, wid, text):
        self.activate(wid)
        self.xdo("type", "--delay", "25", text)

    def geometry(self, wid):
        """(x, y, width, height) of the window's client area on the screen."""
        # xwininfo, not `xdotool getwindowgeometry`: under a reparenting window manager
        # the latter counts the frame's offset twice.
        values = {}
        for line in self._run(["xwininfo", "-id", str(wid)]).splitlines():
            name, _, value = line.strip().partition(":")
            values[name] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def click(self, x, y, count=1):
        """Moves the mouse to screen point (x, y) and clicks the left button count times."""
        self.xdo("mousemove", "--sync", x, y)
        self.xdo("click", "--repeat", count, "--delay", "120", 1)

    def screenshot(self, wid="root"):
        raw = subprocess.run(["import", "-window", str(wid), "-depth", "8", "ppm:-"],
                             env=self.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=WINDOW_TIMEOUT, check=True).stdout
        return parse_ppm(raw)

    @staticmethod
    def _dark(pixel):
        return pixel[0] < 90 and pixel[1] < 90 and pixel[2] < 90

    def _search_field(self, image):
        """(x0, x1, top, bottom) of the tool bar's search field in image coordinates.

        The field has a 2-pixel black frame: the only long black line near the top of the
        window (menu titles and icons are short), so its top edge gives its place.
        """
        best = (0, 0, 0)  # length, x, y
        for y in range(min(image.height, 200)):
            run = 0
            for x in range(image.width):
                run = run + 1 if self._dark(image.pixel(x, y)) else 0
                if run > best[0]:
                    best = (run, x - run + 1, y)
        length, x0, top = best
        if length < 100:
            raise E2EFailure("no search field to be seen")
        # Down the right end, where no typed text reaches, to the bottom edge.
        right = x0 + length - 3
        bottom = top + 4
        while bottom < image.height and not self._dark(image.pixel(right, bottom)):
            bottom += 1
        return x0, x0 + length - 1, top, bottom

    def search_field_point(self, wid):
        """Screen point inside the tool bar's search field of window wid."""
        x0, x1, top, bottom = self._search_field(self.screenshot(wid))
        left, y, _, _ = self.geometry(wid)
        return left + (x0 + x1) // 2, y + (top + bottom) // 2

    def list_rows(self, wid):
        """Screen y of each row that the list below the tool bar shows, top to bottom.

        Reads the screen: every row carries dark text (at least its row number), rows are
        separated by blank space, and the first text band is the column header. The bottom
        40 pixels (the main window's status bar) are left out, so only lists that fit in
        the window are read in full.
        """
        image = self.screenshot(wid)
        _, _, _, bottom = self._search_field(image)
        bands, start, last = [], None, None
        for y in range(bottom + 4, image.height - 40):
            row = image.region(0, y, image.width, y + 1)
            dark = any(row[i] < 90 and row[i + 1] < 90 and row[i + 2] < 90
                       for i in range(0, len(row), 3))
            if dark:
                if start is None or y - last > 6:  # a glyph's own gaps are narrower
                    if start is not None:
                        bands.append((start, last))
                    start = y
                last = y
        if start is not None:
            bands.append((start, last))
        _, top, _, _ = self.geometry(wid)
        return [top + (a + b) // 2 for a, b in bands[1:]]

    def wait_list_rows(self, wid, count):
        """Waits until the list of window wid shows count rows; returns their screen y."""
        def rows():
            found = self.list_rows(wid)
            return found if len(found) == count else None
        return poll(rows, WINDOW_TIMEOUT, "the list of window %s to show %d rows" % (wid, count))

    def selection_box(self, wid):
        """(x0, y0, x1, y1) in screen coordinates of the selection highlight in the list of
        window wid.

        Qt's default style paints selected rows in its saturated highlight blue, which
        nothing else below the tool bar uses.
        """
        image = self.screenshot(wid)
        _, _, _, bottom = self._search_field(image)  # the tool bar's icons are blue too
        xs, ys = [], []
        for y in range(bottom + 4, image.height):
            for x in range(0, image.width, 2):
                r, g, b = image.pixel(x, y)
                if b > 150 and r < 110 and b - r > 70:
                    xs.append(x)
                    ys.append(y)
        if len(xs) < 200:
            return None
        left, top, _, _ = self.geometry(wid)
        return left + min(xs), top + min(ys), left + max(xs), top + max(ys)

    def save_screenshot(self, wid, path, frame=True):
        args = ["import", "-window", str(wid)]
        if frame:
            args.append("-frame")
        # No time stamps in the file: the same picture gives the same bytes.
        self._run(args + ["-define", "png:exclude-chunks=date,time", path])

    # ----- the program's files -----

    def path(self, relative):
        return os.path.join(self.app_dir, relative)

    def wait_file(self, relative_or_absolute, predicate=lambda content: True, timeout=None):
        """Waits until the file exists and its bytes satisfy predicate; returns the bytes."""
        path = relative_or_absolute if os.path.isabs(relative_or_absolute) else \
            self.path(relative_or_absolute)

        def ready():
            try:
                with open(path, "rb") as f:
                    content = f.read()
            except OSError:
                return None
            return (content,) if predicate(content) else None
        return poll(ready, timeout or FILE_TIMEOUT, "file %s" % path)[0]

    def query(self, sql, *args):
        """Reads the program's database without disturbing it."""
        connection = sqlite3.connect("file:%s?mode=ro" % self.path("database"), uri=True,
                                     timeout=5)
        try:
            return connection.execute(sql, args).fetchall()
        finally:
            connection.close()

    def read_options(self):
        return read_ini(self.path("config/options.ini"))

    def prepare_library(self, cheats_folder, games, cheats=()):
        """Sets the folder up as after earlier sessions: options written, the database
        made by the program itself on one start, then games and cheats stored in it.

        games: [(name, crc)]; cheats: [(crc, desc, lines, enabled)].
        """
        self.write_options(cheats_folder)
        self.start_nkr()
        self.quit(self.wait_main_window())
        connection = sqlite3.connect(self.path("database"))
        with connection:
            connection.executemany("INSERT INTO Games(name, crc) VALUES (?, ?)", games)
            connection.executemany(
                "INSERT INTO Cheats(crc, desc, lines, state) VALUES (?, ?, ?, ?)",
                [(crc, desc, lines, "x" if on else "") for crc, desc, lines, on in cheats])
        connection.close()

    def write_options(self, cheats_folder, update=False):
        """Prepares the folder as after an earlier first start."""
        os.makedirs(self.path("config"), exist_ok=True)
        with open(self.path("config/options.ini"), "w", encoding="utf-8") as f:
            f.write("[Options]\npath=%s\nupdate=%s\n" % (cheats_folder, "1" if update else "0"))

    # ----- conversations every start may hold -----

    def answer_message_box(self, title, key="Return"):
        """Waits for the message box titled title and answers it with key."""
        wid = self.wait_window(title)
        self.key(wid, key)
        self.wait_gone(title)
        return wid

    def first_use(self, cheats_folder, auto_updates=False):
        """Goes through the first-use wizard: its boxes in order, the folder typed in."""
        self.answer_message_box("First use", "Return")
        self.choose_in_file_dialog(FOLDER_DIALOG_TITLE, cheats_folder)
        self.answer_message_box("Do you want auto updates?", "y" if auto_updates else "n")
        self.answer_message_box("Done", "Return")

    def choose_in_file_dialog(self, title, path):
        """Waits for Qt's file or folder dialog titled title and accepts path typed in."""
        dialog = self.wait_window(title)
        # Qt's file dialogs open with the focus in their path field.
        self.type(dialog, path)

        # Return may first close the field's completion list; press again, but only while
        # the dialog still has the focus, so that no key reaches the next box.
        def accepted():
            if not self.find_windows(title):
                return True
            if self.xdo("getactivewindow", check=False).strip() == dialog:
                self.xdo("key", "Return")
            time.sleep(0.3)
            return not self.find_windows(title)
        poll(accepted, WINDOW_TIMEOUT, "the dialog %r to accept %s" % (title, path))

    def wait_main_window(self):
        """Waits for the main window, answering the support prompt if this start shows it.

        The prompt comes up on a random one start in five, before the main window shows.
        """
        self.support_prompt_seen = False

        def main_or_prompt():
            self.assert_running()
            if self.find_windows(SUPPORT_TITLE):
                self.support_prompt_seen = True
                print("the support prompt came up on this start; answering No")
                self.answer_message_box(SUPPORT_TITLE, "n")
            found = self.find_windows(MAIN_TITLE)
            return found[0] if found else None
        wid = poll(main_or_prompt, WINDOW_TIMEOUT, "the main window %r" % MAIN_TITLE)
        self.activate(wid)
        return wid

    def close_by_window_manager(self, wid):
        """Closes a window as a user does with Alt+F4: openbox sends the close request."""
        self.activate(wid)
        self.xdo("key", "alt+F4")

    def quit(self, main_window):
        """Closes the main window through the window manager; the program must end cleanly
        (a fault on the way out, such as one the sanitizers catch, fails the test)."""
        self.close_by_window_manager(main_window)
        # On a loaded machine the window manager may drop the key: the close request is
        # sent again while the main window stands alone (never over a box it raised).
        deadline = time.monotonic() + WINDOW_TIMEOUT
        code = None
        while code is None:
            try:
                code = self.nkr.wait(5)
            except subprocess.TimeoutExpired:
                if time.monotonic() > deadline:
                    raise E2EFailure("nkr did not end within %.0f s" % WINDOW_TIMEOUT)
                if [wid for wid, _ in self.visible_windows()] == [main_window]:
                    print("the main window is still open; asking the window manager again")
                    self.close_by_window_manager(main_window)
        if code != 0:
            raise E2EFailure("nkr ended with code %d after its main window was closed" % code)


def run(test, name, installed=False, screen=(1280, 1024)):
    """Entry point of each test script: `test(desktop)` with the nkr path from argv, on a
    screen of the given size."""
    if len(sys.argv) != 2:
        print("usage: %s <path of the %s nkr program>" %
              (sys.argv[0], "installed" if installed else "built"), file=sys.stderr)
        return 2
    stop_cleanly_on_signals()
    started = time.monotonic()
    with Desktop(sys.argv[1], name, installed, screen) as desktop:
        test(desktop)
    print("%s passed in %.1f s" % (name, time.monotonic() - started))
    return 0
