#!/usr/bin/python3
"""Closing the main window through the window manager (Alt+F4 under openbox sends the
close request): the program ends, the temp folder is gone with whatever it held, and
resolutions.ini keeps the window's size, at which the next start opens it."""

import os
import sys

from desktop import E2EFailure, poll, read_ini, run


def test(desktop):
    cheats = os.path.join(desktop.root, "cheats")
    os.makedirs(cheats)
    desktop.write_options(cheats)
    desktop.start_nkr()
    main = desktop.wait_main_window()

    scratch = desktop.path("temp/upload_12345678.nkr")
    with open(scratch, "w") as f:
        f.write("left over\n")

    # Resized as a user drags the frame; the window manager passes the size on.
    desktop.xdo("windowsize", main, 800, 600)
    poll(lambda: desktop.geometry(main)[2:] == (800, 600), 10, "the window to be 800x600")

    desktop.quit(main)
    if os.path.exists(desktop.path("temp")):
        raise E2EFailure("the temp folder is still there: %r" % os.listdir(desktop.path("temp")))
    sizes = read_ini(desktop.path("config/resolutions.ini"))
    stored = (sizes.get("MainWindow/Width"), sizes.get("MainWindow/Height"))
    if stored != ("800", "600"):
        raise E2EFailure("resolutions.ini holds %r for the main window, expected 800x600" %
                         (stored,))

    # The next start opens the window at that size.
    desktop.start_nkr()
    main = desktop.wait_main_window()
    poll(lambda: desktop.geometry(main)[2:] == (800, 600), 10,
         "the main window to reopen at 800x600")
    desktop.quit(main)


if __name__ == "__main__":
    sys.exit(run(test, "close"))
