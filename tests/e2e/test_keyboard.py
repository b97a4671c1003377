#!/usr/bin/python3
"""The keyboard road: Ctrl+F puts the cursor in the search field of the window in front
(typing then narrows the list, and a second Ctrl+F lets the typing replace the search),
Return opens the cheats of the chosen game, Tab in the cheat search field moves on and
flips no cheat, leaving the cheat window with a change not yet written asks first, and
after the "Game added" box the main window is active again with the keyboard on the list
(nothing in the test activates it)."""

import os
import sys

from desktop import E2EFailure, poll, run

GAMES = [("Kingdom Hearts", "F52FB2BE"), ("Okami", "BFA1C2E8")]
CHEATS = [("F52FB2BE", "Infinite HP", "2032E0F8 00000064", True),
          ("F52FB2BE", "Max Munny", "2032E1A0 0098967F", False)]
KINGDOM = "Cheats of Kingdom Hearts [F52FB2BE]"


def states(desktop):
    return dict(desktop.query("SELECT desc, state FROM Cheats WHERE crc='F52FB2BE'"))


def test(desktop):
    cheats = os.path.join(desktop.root, "cheats")
    os.makedirs(cheats)
    desktop.prepare_library(cheats, GAMES, CHEATS)
    desktop.start_nkr()
    main = desktop.wait_main_window()
    desktop.wait_list_rows(main, 2)

    # Ctrl+F from the list, then typing narrows the list; Ctrl+F again selects the text,
    # so that the next word replaces it (an appended word would match nothing).
    desktop.key(main, "ctrl+f")
    desktop.type(main, "okami")
    desktop.wait_list_rows(main, 1)
    desktop.key(main, "ctrl+f")
    desktop.type(main, "kingdom")
    rows = desktop.wait_list_rows(main, 1)

    # Return (not only the keypad's Enter) opens the cheats of the chosen game.
    x, _, _, _ = desktop.geometry(main)
    desktop.click(x + 60, rows[0])
    desktop.key(main, "Return")
    window = desktop.wait_window(KINGDOM)
    rows = desktop.wait_list_rows(window, 2)

    # "Max Munny", the second row by name, is the current row; then the cursor goes to
    # the search field, where Tab moves on and must not flip it.
    x, _, _, _ = desktop.geometry(window)
    desktop.click(x + 80, rows[1])
    desktop.key(window, "ctrl+f", "Tab")
    desktop.key(window, "ctrl+f")
    desktop.type(window, "munny")
    desktop.wait_list_rows(window, 1)
    # Keys are handled in order: the file written now shows the states after the Tab.
    desktop.key(window, "ctrl+s")
    desktop.wait_gone(KINGDOM)
    written = desktop.wait_file(os.path.join(cheats, "F52FB2BE.pnach"))
    if b"//Infinite HP\n" not in written or b"Max Munny" in written:
        raise E2EFailure("Tab in the search field flipped a cheat:\n%s" %
                         written.decode(errors="replace"))
    if states(desktop) != {"Infinite HP": "x", "Max Munny": ""}:
        raise E2EFailure("the cheats' states changed: %r" % states(desktop))

    # A change not in the file yet: Escape asks before the window goes; No leaves it.
    desktop.key(main, "Return")
    window = desktop.wait_window(KINGDOM)
    desktop.wait_list_rows(window, 2)
    desktop.key(window, "Home", "space", "Escape")
    desktop.answer_message_box("Unsaved changes", "n")
    desktop.wait_gone(KINGDOM)
    if states(desktop) != {"Infinite HP": "", "Max Munny": ""}:
        raise E2EFailure("Space did not flip the first cheat: %r" % states(desktop))

    # Add a game from the search field; after the box the keyboard is on the list, so
    # Ctrl+End and F2 edit the last game. The keys go to whatever has the focus.
    desktop.key(main, "ctrl+f", "BackSpace")
    desktop.wait_list_rows(main, 2)
    desktop.key(main, "ctrl+n")
    dialog = desktop.wait_window("NKR - Add a Game")
    desktop.type(dialog, "Zelda")
    desktop.key(dialog, "Tab")
    desktop.type(dialog, "00000002")
    desktop.key(dialog, "Return")
    desktop.answer_message_box("Game added")
    desktop.wait_gone("NKR - Add a Game")
    poll(lambda: desktop.xdo("getactivewindow", check=False).strip() == main, 10,
         "the main window to be active again")
    desktop.xdo("key", "--delay", "40", "ctrl+End", "F2")
    edit = desktop.wait_window("NKR - Edit Zelda")
    desktop.key(edit, "Escape")
    desktop.wait_gone("NKR - Edit Zelda")
    desktop.quit(main)


if __name__ == "__main__":
    sys.exit(run(test, "keyboard"))
