#!/usr/bin/python3
"""Takes the README's screenshots of the real program with a small sample library.

Usage: screenshots.py <nkr program> <output folder>
Writes main-window.png, cheat-window.png, cheat-dialog.png and settings.png.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from desktop import Desktop, stop_cleanly_on_signals  # noqa: E402

GAMES = [
    ("Devil May Cry 3", "ADF1240C"),
    ("Final Fantasy X", "BB3D833A"),
    ("Kingdom Hearts", "F52FB2BE"),
    ("Okami", "BFA1C2E8"),
    ("Ratchet & Clank", "43F9D4F3"),
    ("Shadow of the Colossus", "28703748"),
]
CHEATS = [
    ("F52FB2BE", "Infinite HP", "2032E0F8 00000064\n2032E0FC 00000064", True),
    ("F52FB2BE", "Infinite MP", "2032E100 00000064", True),
    ("F52FB2BE", "Max Munny", "2032E1A0 0098967F", False),
    ("F52FB2BE", "Moon jump (hold R3)", "E0020000 0048FFFB\n2032E2C0 3F800000", False),
    ("F52FB2BE", "All items", "2032F000 FFFFFFFF\n2032F004 FFFFFFFF\n2032F008 FFFFFFFF", True),
    ("F52FB2BE", "Walk through walls", "2032E300 00000001", False),
    ("ADF1240C", "Unlimited money", "20B31721 24020002\n21F3129A 0000FFFF", True),
]
CHEATS_FOLDER = "/home/player/PCSX2/cheats"


def shoot(desktop, out, name, wid):
    path = os.path.join(out, name)
    desktop.save_screenshot(wid, path)
    print("wrote", path)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    stop_cleanly_on_signals()
    out = os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    with Desktop(sys.argv[1], "screenshots") as desktop:
        desktop.prepare_library(CHEATS_FOLDER, GAMES, CHEATS)
        desktop.start_nkr()
        main_window = desktop.wait_main_window()
        rows = desktop.wait_list_rows(main_window, len(GAMES))
        shoot(desktop, out, "main-window.png", main_window)

        # Kingdom Hearts is the third game by name.
        x, _, _, _ = desktop.geometry(main_window)
        desktop.click(x + 60, rows[2])
        desktop.key(main_window, "KP_Enter")
        cheats = desktop.wait_window("Cheats of Kingdom Hearts [F52FB2BE]")
        # One cheat selected, as when the user is about to edit it.
        rows = desktop.wait_list_rows(cheats, 6)
        x, _, _, _ = desktop.geometry(cheats)
        desktop.click(x + 80, rows[1])
        shoot(desktop, out, "cheat-window.png", cheats)

        desktop.key(cheats, "F2")
        dialog = desktop.wait_window("NKR - Edit a cheat of Kingdom Hearts")
        # Focus off the title field: a blinking text cursor would make every picture differ.
        desktop.key(dialog, "Tab")
        shoot(desktop, out, "cheat-dialog.png", dialog)
        desktop.answer_message_box("NKR - Edit a cheat of Kingdom Hearts", "Escape")
        desktop.answer_message_box("Cheats of Kingdom Hearts [F52FB2BE]", "Escape")

        desktop.key(main_window, "ctrl+shift+s")
        settings = desktop.wait_window("Settings")
        # The folder field can be typed in: the keyboard goes on to the folder button, so
        # that no blinking text cursor makes every picture differ.
        desktop.key(settings, "Tab")
        shoot(desktop, out, "settings.png", settings)
        desktop.answer_message_box("Settings", "Escape")

        desktop.quit(main_window)
    return 0


if __name__ == "__main__":
    sys.exit(main())
