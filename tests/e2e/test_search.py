#!/usr/bin/python3
"""Typing in the tool bar's search field narrows the game list on screen at once, to the
games whose name or CRC holds the text; clearing the field brings every game back."""

import os
import sys

from desktop import E2EFailure, poll, run

GAMES = [("Kingdom Hearts", "F52FB2BE"), ("Final Fantasy X", "BB3D833A"),
         ("Devil May Cry 3", "ADF1240C")]


def shown_games(desktop, main, count):
    """The games the list shows, read from the screen: each row clicked and opened for
    editing, whose dialog names the game."""
    x, _, _, _ = desktop.geometry(main)
    names = []
    for y in desktop.wait_list_rows(main, count):
        desktop.click(x + 60, y)
        desktop.key(main, "F2")
        dialog = poll(lambda: [t for _, t in desktop.visible_windows()
                               if t.startswith("NKR - Edit ")], 10, "the edit dialog")
        names.append(dialog[0][len("NKR - Edit "):])
        desktop.answer_message_box(dialog[0], "Escape")
    return names


def matching(desktop, text):
    """The rows the list's model must hold for the search text, in the list's order."""
    pattern = "%" + text + "%"
    return [name for (name,) in desktop.query(
        "SELECT name FROM Games WHERE name LIKE ? OR crc LIKE ? ORDER BY name",
        pattern, pattern)]


def search(desktop, main, text):
    x, y = desktop.search_field_point(main)
    desktop.click(x, y)
    desktop.key(main, "ctrl+a", "BackSpace")
    if text:
        desktop.type(main, text)


def test(desktop):
    cheats = os.path.join(desktop.root, "cheats")
    os.makedirs(cheats)
    desktop.prepare_library(cheats, GAMES)
    desktop.start_nkr()
    main = desktop.wait_main_window()

    everything = sorted(name for name, _ in GAMES)
    shown = shown_games(desktop, main, 3)
    if shown != everything:
        raise E2EFailure("the list shows %r, expected every game in name order" % shown)

    # A word from the middle of a name, in other letter case; then a CRC's first digits
    # typed in lower case.
    for text in ("FANTASY", "adf1"):
        search(desktop, main, text)
        expected = matching(desktop, text)
        if len(expected) != 1:
            raise E2EFailure("bad sample: %r matches %r" % (text, expected))
        shown = shown_games(desktop, main, len(expected))
        if shown != expected:
            raise E2EFailure("searching %r shows %r, expected %r" % (text, shown, expected))

    search(desktop, main, "")
    shown = shown_games(desktop, main, 3)
    if shown != everything:
        raise E2EFailure("after clearing the search the list shows %r" % shown)
    desktop.quit(main)


if __name__ == "__main__":
    sys.exit(run(test, "search"))
