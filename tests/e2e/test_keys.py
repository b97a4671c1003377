#!/usr/bin/python3
"""The keys a desktop program answers to, from a keyboard alone. After a cheat window the
highlighted game is the one acted on: Ctrl+E exports it, and the Menu key and Shift+F10
open its own menu (with Edit). In the cheat list Shift+Tab leaves the list for the search
field, where Escape first clears the search and then closes the window. F1 opens the help
page, and Ctrl+Q quits."""

import os
import sys

from desktop import E2EFailure, poll, read_ini, run

GAMES = [("Kingdom Hearts", "F52FB2BE"), ("Okami", "BFA1C2E8")]
CHEATS = [("BFA1C2E8", "Infinite ink", "2032E0F8 00000064", True),
          ("BFA1C2E8", "Max yen", "2032E1A0 0098967F", False)]
OKAMI = "Cheats of Okami [BFA1C2E8]"
EXPORT = "Please choose a folder"


def test(desktop):
    cheats = os.path.join(desktop.root, "cheats")
    out = os.path.join(desktop.root, "out")
    os.makedirs(cheats)
    os.makedirs(out)
    desktop.prepare_library(cheats, GAMES, CHEATS)
    desktop.start_nkr()
    main = desktop.wait_main_window()
    desktop.wait_list_rows(main, 2)

    # Okami, the second game, opened and left again: its row stays highlighted.
    desktop.key(main, "ctrl+End", "Return")
    window = desktop.wait_window(OKAMI)
    desktop.wait_list_rows(window, 2)

    # Shift+Tab takes the keyboard from the list to the search field: typing searches and
    # switches nothing. Escape clears the search, a second Escape closes the window.
    desktop.key(window, "shift+Tab")
    desktop.type(window, "yen")
    desktop.wait_list_rows(window, 1)
    desktop.key(window, "Escape")
    desktop.wait_list_rows(window, 2)
    if not desktop.find_windows(OKAMI):
        raise E2EFailure("the first Escape closed the cheat window instead of clearing the search")
    desktop.key(window, "Escape")
    desktop.wait_gone(OKAMI)
    states = dict(desktop.query("SELECT desc, state FROM Cheats"))
    if states != {"Infinite ink": "x", "Max yen": ""}:
        raise E2EFailure("keys in the cheat window switched cheats: %r" % states)

    # Ctrl+E exports the highlighted game, without selecting it first.
    desktop.key(main, "ctrl+e")
    desktop.choose_in_file_dialog(EXPORT, out)
    desktop.answer_message_box("Export finished")
    if os.listdir(out) != ["BFA1C2E8.nkr"]:
        raise E2EFailure("Ctrl+E exported %r" % os.listdir(out))

    # The Menu key and Shift+F10 open the highlighted game's own menu: its third entry is
    # Edit (Manage, Add, Edit, ...).
    for key in ("Menu", "shift+F10"):
        desktop.key(main, key)
        desktop.xdo("key", "--delay", "80", "Down", "Down", "Down", "Return")
        desktop.answer_message_box("NKR - Edit Okami", "Escape")

    # F1: the help page; Escape closes it.
    desktop.key(main, "F1")
    desktop.answer_message_box("NKR - Help", "Escape")

    # Ctrl+Q ends the program as the close button does, keeping the window's size.
    desktop.xdo("windowsize", main, 900, 650)
    poll(lambda: desktop.geometry(main)[2:] == (900, 650), 10, "the main window at 900x650")
    desktop.key(main, "ctrl+q")
    code = desktop.wait_nkr_exit()
    if code != 0:
        raise E2EFailure("nkr ended with code %d after Ctrl+Q" % code)
    sizes = read_ini(desktop.path("config/resolutions.ini"))
    if (sizes.get("MainWindow/Width"), sizes.get("MainWindow/Height")) != ("900", "650"):
        raise E2EFailure("Ctrl+Q did not store the window's size: %r" % sizes)


if __name__ == "__main__":
    sys.exit(run(test, "keys"))
