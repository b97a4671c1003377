#!/usr/bin/python3
"""Closing windows through the window manager (Alt+F4 under openbox sends the close
request, as the title bar's close button does). The cheat window keeps its size however it
is left, Escape as well as the close request. The main window's close ends the program,
removes the temp folder with whatever it held, and keeps the window's size, at which the
next start opens it."""

import os
import sys

from desktop import E2EFailure, poll, read_ini, run

CHEATS = "Cheats of Example [ADF1240C]"


def resize(desktop, wid, width, height):
    # As a user drags the frame: the window manager passes the size on.
    desktop.xdo("windowsize", wid, width, height)
    poll(lambda: desktop.geometry(wid)[2:] == (width, height), 10,
         "window %s to be %dx%d" % (wid, width, height))


def stored_size(desktop, group):
    sizes = read_ini(desktop.path("config/resolutions.ini"))
    return sizes.get(group + "/Width"), sizes.get(group + "/Height")


def test(desktop):
    cheats = os.path.join(desktop.root, "cheats")
    os.makedirs(cheats)
    desktop.prepare_library(cheats, [("Example", "ADF1240C")])
    desktop.start_nkr()
    main = desktop.wait_main_window()

    # Leaving the cheat window with Escape stores its size, and so does closing it.
    desktop.key(main, "ctrl+Home", "KP_Enter")
    window = desktop.wait_window(CHEATS)
    resize(desktop, window, 500, 300)
    desktop.key(window, "Escape")
    desktop.wait_gone(CHEATS)
    if stored_size(desktop, "CheatListWindow") != ("500", "300"):
        raise E2EFailure("Escape did not store the cheat window's size: %r" %
                         (stored_size(desktop, "CheatListWindow"),))
    desktop.key(main, "KP_Enter")
    window = desktop.wait_window(CHEATS)
    resize(desktop, window, 700, 500)
    desktop.close_by_window_manager(window)
    desktop.wait_gone(CHEATS)
    desktop.wait_file("config/resolutions.ini",
                      lambda _: stored_size(desktop, "CheatListWindow") == ("700", "500"))
    desktop.assert_running()

    with open(desktop.path("temp/upload_12345678.nkr"), "w") as f:
        f.write("left over\n")
    resize(desktop, main, 800, 600)
    desktop.quit(main)
    if os.path.exists(desktop.path("temp")):
        raise E2EFailure("the temp folder is still there: %r" % os.listdir(desktop.path("temp")))
    if stored_size(desktop, "MainWindow") != ("800", "600"):
        raise E2EFailure("resolutions.ini holds %r for the main window, expected 800x600" %
                         (stored_size(desktop, "MainWindow"),))

    # The next start opens both windows at their stored sizes.
    desktop.start_nkr()
    main = desktop.wait_main_window()
    poll(lambda: desktop.geometry(main)[2:] == (800, 600), 10,
         "the main window to reopen at 800x600")
    desktop.key(main, "ctrl+Home", "KP_Enter")
    window = desktop.wait_window(CHEATS)
    poll(lambda: desktop.geometry(window)[2:] == (700, 500), 10,
         "the cheat window to reopen at 700x500")
    desktop.key(window, "Escape")
    desktop.wait_gone(CHEATS)
    desktop.quit(main)


if __name__ == "__main__":
    sys.exit(run(test, "close"))
