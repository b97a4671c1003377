#!/usr/bin/python3
"""First start in an empty folder: the wizard's boxes come in order, before any other
window, the folder is chosen in the real folder dialog, auto updates are refused, and
options.ini keeps exactly those answers."""

import os
import sys

from desktop import MAIN_TITLE, E2EFailure, run


def test(desktop):
    cheats = os.path.join(desktop.root, "My PCSX2", "cheats")
    os.makedirs(cheats)
    desktop.start_nkr()

    # Nothing but the wizard shows before it is through.
    desktop.wait_window("First use")
    if desktop.find_windows(MAIN_TITLE):
        raise E2EFailure("the main window showed before the first-use wizard ended")
    for folder in ("temp", "config", "fusion"):
        if not os.path.isdir(desktop.path(folder)):
            raise E2EFailure("folder %s missing at the first box" % folder)
    if os.path.exists(desktop.path("config/options.ini")):
        raise E2EFailure("options.ini exists before the wizard asked anything")

    desktop.first_use(cheats, auto_updates=False)
    main = desktop.wait_main_window()

    options = desktop.read_options()
    expected = {"Options/path": cheats, "Options/update": "0"}
    if options != expected:
        raise E2EFailure("options.ini holds %r, expected %r" % (options, expected))
    if not os.path.isfile(desktop.path("database")):
        raise E2EFailure("no database file after the first start")
    # Refused updates: the update dialog never shows.
    if desktop.find_windows("NKR - Updates"):
        raise E2EFailure("the update check ran although auto updates were refused")
    desktop.quit(main)


if __name__ == "__main__":
    sys.exit(run(test, "first_start"))
