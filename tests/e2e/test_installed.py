#!/usr/bin/python3
"""The installed program, started by an ordinary user where the package put it: the first
start goes through the wizard, a game and its cheat are added, "Save & Quit" writes the
.pnach file, and the library lies in the user's own data folder, with nothing beside the
program. scripts/package-test.sh installs the package and runs this as such a user."""

import os
import subprocess
import sys

from desktop import E2EFailure, run
from test_main_road import ADD_GAME, CHEATS, add_cheat, check_pnach, fixture_pnach

FILES = ("database", "config", "fusion", "temp")


def test(desktop):
    program_folder = os.path.dirname(desktop.program)
    if os.access(program_folder, os.W_OK):
        raise E2EFailure("run this as a user who cannot write into %s" % program_folder)

    # The program says where its files go before it ever started.
    help_text = subprocess.run([desktop.program, "--help"], env=desktop.env(),
                               stdout=subprocess.PIPE, check=True).stdout.decode()
    if "in your own data folder\n  %s\n" % desktop.app_dir not in help_text:
        raise E2EFailure("--help does not name %s:\n%s" % (desktop.app_dir, help_text))
    if os.path.exists(desktop.app_dir):
        raise E2EFailure("the data folder exists before the first start")

    cheats = os.path.join(desktop.root, "PCSX2", "cheats")
    os.makedirs(cheats)
    desktop.start_nkr()
    desktop.first_use(cheats)
    main = desktop.wait_main_window()

    desktop.key(main, "ctrl+n")
    dialog = desktop.wait_window(ADD_GAME)
    desktop.type(dialog, "Example")
    desktop.key(dialog, "Tab")
    desktop.type(dialog, "adf1240c")
    desktop.key(dialog, "Return")
    desktop.answer_message_box("Game added")
    desktop.wait_gone(ADD_GAME)

    desktop.key(main, "Home", "space", "KP_Enter")
    window = desktop.wait_window(CHEATS)
    add_cheat(desktop, window, "Unlimited money", ["20B31721 24020002", "21F3129A 0000FFFF"],
              active=True)
    desktop.key(window, "ctrl+s")
    desktop.wait_gone(CHEATS)
    written = desktop.wait_file(os.path.join(cheats, "ADF1240C.pnach"),
                                lambda content: content.count(b"patch=") == 2)
    check_pnach(written, fixture_pnach())
    desktop.quit(main)

    # The library outlives the run, in the user's data folder, and only there.
    games = desktop.query("SELECT name, crc FROM Games")
    stored = desktop.query("SELECT crc, desc, state FROM Cheats")
    if games != [("Example", "ADF1240C")] or stored != [("ADF1240C", "Unlimited money", "x")]:
        raise E2EFailure("the library in %s holds %r and %r" % (desktop.app_dir, games, stored))
    options = desktop.read_options()
    if options.get("Options/path") != cheats:
        raise E2EFailure("options.ini in %s holds %r" % (desktop.app_dir, options))
    beside = [name for name in FILES if os.path.exists(os.path.join(program_folder, name))]
    if beside:
        raise E2EFailure("files beside the installed program: %r" % beside)


if __name__ == "__main__":
    sys.exit(run(test, "installed", installed=True))
