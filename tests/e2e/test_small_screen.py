#!/usr/bin/python3
"""On a 1024x600 screen, windows whose stored sizes are larger (a library used on a bigger
screen before) open cut to the screen, frame included: the title bar, the status bar and
the bottom edge stay in sight. The cheat window reopens at the size it was left at, also
when it was left with Escape."""

import os
import sys

from desktop import E2EFailure, poll, read_ini, run

SCREEN = (1024, 600)
CHEATS = "Cheats of Example [ADF1240C]"


def frame_extents(desktop, wid):
    """(left, right, top, bottom) of the frame the window manager put around wid."""
    out = desktop._run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"])
    if "=" not in out:
        return None
    return tuple(int(v) for v in out.split("=", 1)[1].split(","))


def assert_on_screen(desktop, wid, what):
    def inside():
        extents = frame_extents(desktop, wid)
        if extents is None:
            return None
        left, right, top, bottom = extents
        x, y, width, height = desktop.geometry(wid)
        box = (x - left, y - top, x + width + right, y + height + bottom)
        return box if (box[0] >= 0 and box[1] >= 0 and box[2] <= SCREEN[0] and
                       box[3] <= SCREEN[1]) else None
    try:
        poll(inside, 10, "%s to lie inside the screen" % what)
    except E2EFailure:
        raise E2EFailure("%s does not fit the %dx%d screen: client %r, frame %r" %
                         (what, SCREEN[0], SCREEN[1], desktop.geometry(wid),
                          frame_extents(desktop, wid)))


def test(desktop):
    cheats = os.path.join(desktop.root, "cheats")
    os.makedirs(cheats)
    desktop.prepare_library(cheats, [("Example", "ADF1240C")])
    with open(desktop.path("config/resolutions.ini"), "w") as f:
        f.write("[MainWindow]\nHeight=768\nWidth=1366\n[CheatListWindow]\nHeight=768\nWidth=1366\n")
    desktop.start_nkr()
    main = desktop.wait_main_window()
    assert_on_screen(desktop, main, "the main window")

    desktop.key(main, "ctrl+Home", "KP_Enter")
    window = desktop.wait_window(CHEATS)
    assert_on_screen(desktop, window, "the cheat window")
    # Left with Escape at a size of the user's: the next cheat window opens at it.
    desktop.xdo("windowsize", window, 600, 400)
    poll(lambda: desktop.geometry(window)[2:] == (600, 400), 10, "the cheat window at 600x400")
    desktop.key(window, "Escape")
    desktop.wait_gone(CHEATS)
    desktop.key(main, "KP_Enter")
    window = desktop.wait_window(CHEATS)
    poll(lambda: desktop.geometry(window)[2:] == (600, 400), 10,
         "the cheat window to reopen at 600x400")
    desktop.key(window, "Escape")
    desktop.wait_gone(CHEATS)
    desktop.quit(main)
    sizes = read_ini(desktop.path("config/resolutions.ini"))
    if int(sizes["MainWindow/Height"]) > SCREEN[1]:
        raise E2EFailure("the main window kept a size taller than the screen: %r" % sizes)


if __name__ == "__main__":
    sys.exit(run(test, "small_screen", screen=SCREEN))
