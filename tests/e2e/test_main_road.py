#!/usr/bin/python3
"""The main road, by keyboard and mouse: add a game with Ctrl+N (and see that Ctrl+N and
Ctrl+I each open one dialog), open its cheats from the keyboard and by double-click, add two cheats in the cheat dialog, toggle one with Tab, save
with Ctrl+S, and find the .pnach file in the chosen folder byte for byte."""

import os
import sys

from desktop import E2EFailure, poll, run

ADD_GAME = "NKR - Add a Game"
CHEATS = "Cheats of Example [ADF1240C]"
ADD_CHEAT = "NKR - Add a cheat for Example"
IMPORT = "Please choose an .nkr file"
HERE = os.path.dirname(os.path.abspath(__file__))


def fixture_pnach():
    """The example game of the writer's own test: "Unlimited money" on, "Max HP" off."""
    with open(os.path.join(HERE, "..", "files", "fixtures", "ADF1240C.pnach"), "rb") as f:
        return f.read()


def expected_pnach():
    # The example game with its disabled cheat switched on.
    return fixture_pnach() + b"\n//Max HP\npatch=1,EE,2030A4B0,extended,0000000A\n"


def check_pnach(written, expected=None):
    expected = expected_pnach() if expected is None else expected
    if os.environ.get("NKR_E2E_DEFAULT_DEPLOYMENT", "1") != "1":
        # Built with other website and social values: the banner lines differ.
        written = b"\n".join(l for i, l in enumerate(written.split(b"\n")) if not 1 <= i <= 5)
        expected = b"\n".join(l for i, l in enumerate(expected.split(b"\n")) if not 1 <= i <= 5)
    if written != expected:
        raise E2EFailure("ADF1240C.pnach differs:\n--- written\n%s\n--- expected\n%s" %
                         (written.decode(errors="replace"), expected.decode(errors="replace")))


def add_cheat(desktop, window, title, lines, active):
    desktop.key(window, "ctrl+n")
    dialog = desktop.wait_window(ADD_CHEAT)
    desktop.type(dialog, title)  # the title field has the focus
    desktop.key(dialog, "Tab")  # into the state group, on "Active"
    if active:
        desktop.key(dialog, "space")
    desktop.key(dialog, "Tab")  # the code box
    for i, line in enumerate(lines):
        if i:
            desktop.key(dialog, "Return")
        desktop.type(dialog, line)
    # Back to the title field, where Return presses the dialog's default button, "Add".
    desktop.key(dialog, "shift+Tab", "shift+Tab", "Return")
    desktop.answer_message_box("Cheat added")
    desktop.wait_gone(ADD_CHEAT)


def test(desktop):
    cheats = os.path.join(desktop.root, "PCSX2", "cheats")
    os.makedirs(cheats)
    desktop.start_nkr()
    desktop.first_use(cheats)
    main = desktop.wait_main_window()

    # Ctrl+N is on the menu and on the game list: it must open exactly one dialog.
    desktop.key(main, "ctrl+n")
    dialog = desktop.wait_window(ADD_GAME)
    if len(desktop.find_windows(ADD_GAME)) != 1:
        raise E2EFailure("Ctrl+N opened %d add-game dialogs" % len(desktop.find_windows(ADD_GAME)))
    desktop.type(dialog, "Example")
    desktop.key(dialog, "Tab")
    desktop.type(dialog, "adf1240c")
    desktop.key(dialog, "Return")
    desktop.answer_message_box("Game added")
    desktop.wait_gone(ADD_GAME)
    desktop.assert_stays_absent(ADD_GAME, 1.0)
    games = desktop.query("SELECT name, crc FROM Games")
    if games != [("Example", "ADF1240C")]:
        raise E2EFailure("Games holds %r after one add" % games)

    # Ctrl+I, the other key that menu and list share: exactly one file dialog.
    desktop.key(main, "ctrl+i")
    desktop.wait_window(IMPORT)
    if len(desktop.find_windows(IMPORT)) != 1:
        raise E2EFailure("Ctrl+I opened %d file dialogs" % len(desktop.find_windows(IMPORT)))
    desktop.answer_message_box(IMPORT, "Escape")
    desktop.assert_stays_absent(IMPORT, 1.0)

    # From the keyboard: select the row, Enter on the keypad. The cheat window's title is
    # made of the row's two cells, so it also shows what the list displays: the CRC in
    # upper case.
    desktop.key(main, "Home", "space", "KP_Enter")
    window = desktop.wait_window(CHEATS)
    desktop.key(window, "Escape")
    desktop.wait_gone(CHEATS)

    # With the mouse: a double-click on the selected row.
    desktop.key(main, "Home", "space")
    box = desktop.selection_box(main)
    if box is None:
        raise E2EFailure("no selected row to be seen in the game list")
    desktop.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2, count=2)
    window = desktop.wait_window(CHEATS)

    add_cheat(desktop, window, "Unlimited money", ["20B31721 24020002", "21F3129A 0000FFFF"],
              active=True)
    add_cheat(desktop, window, "Max HP", ["2030A4B0 0000000A"], active=False)
    stored = desktop.query("SELECT desc, lines, state FROM Cheats WHERE crc='ADF1240C' ORDER BY id")
    expected = [("Unlimited money", "20B31721 24020002\n21F3129A 0000FFFF", "x"),
                ("Max HP", "2030A4B0 0000000A", "")]
    if stored != expected:
        raise E2EFailure("Cheats holds %r, expected %r" % (stored, expected))

    # Sorted by name, "Max HP" is the first row: Home selects it, Tab switches it on.
    desktop.key(window, "Home", "Tab")
    poll(lambda: desktop.query("SELECT state FROM Cheats WHERE desc='Max HP'") == [("x",)],
         10, "Tab to enable \"Max HP\"")

    desktop.key(window, "ctrl+s")
    desktop.wait_gone(CHEATS)
    written = desktop.wait_file(os.path.join(cheats, "ADF1240C.pnach"),
                                lambda content: content.count(b"patch=") == 3)
    check_pnach(written)
    desktop.quit(main)


if __name__ == "__main__":
    sys.exit(run(test, "main_road"))
