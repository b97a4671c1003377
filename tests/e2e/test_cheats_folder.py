#!/usr/bin/python3
"""The cheats folder road: a player's own files in the cheats folder (one beside NKR's,
with a section switched on in the emulator's settings) are offered for a take-over at
start; after it the folder holds one NKR file per game, running the same lines. Then a
cheat deleted in the cheat window comes back with Ctrl+Z, and Save & Quit writes it."""

import os
import sys

from desktop import SUPPORT_TITLE, E2EFailure, poll, run

GAME = ("Hijack", "0BED0AF9")
CHEATS = [("0BED0AF9", "Mine", "20B31721 24020002", True)]
WINDOW = "Cheats of Hijack [0BED0AF9]"
SERIAL_FILE = "SLUS-20964_0BED0AF9.pnach"


def test(desktop):
    cheats = os.path.join(desktop.root, "PCSX2", "cheats")
    os.makedirs(cheats)
    desktop.prepare_library(cheats, [GAME], CHEATS)
    with open(os.path.join(cheats, SERIAL_FILE), "w", encoding="utf-8") as f:
        f.write("gametitle=Hijack\ngsaspectratio=16:9\npatch=1,EE,00185c7c,word,08030000\n"
                "[Money]\npatch=1,EE,21F3129A,extended,0000FFFF\n"
                "[Health]\npatch=1,EE,2030A4B0,extended,0000000A\n")
    settings = os.path.join(desktop.root, "PCSX2", "gamesettings")
    os.makedirs(settings)
    with open(os.path.join(settings, "SLUS-20964_0BED0AF9.ini"), "w", encoding="utf-8") as f:
        f.write("[Cheats]\nEnable = Health\n")

    desktop.start_nkr()

    # The offer comes once the main window shows (the support prompt may come first).
    def offer():
        desktop.assert_running()
        if desktop.find_windows(SUPPORT_TITLE):
            desktop.answer_message_box(SUPPORT_TITLE, "n")
        return bool(desktop.find_windows("Take over the PCSX2 cheats folder"))
    poll(offer, 30, "the take-over offered at start")
    desktop.answer_message_box("Take over the PCSX2 cheats folder", "Return")
    desktop.answer_message_box("Take-over finished", "Return")
    main = desktop.wait_main_window()
    if os.path.exists(os.path.join(cheats, SERIAL_FILE)):
        raise E2EFailure("the file beside NKR's is still in the cheats folder")
    written = desktop.wait_file(os.path.join(cheats, "0BED0AF9.pnach"))
    for line in (b"gsaspectratio=16:9", b"patch=1,EE,20185C7C,extended,08030000",
                 b"patch=1,EE,2030A4B0,extended,0000000A"):
        if line not in written:
            raise E2EFailure("%s is not in NKR's file after the take-over:\n%s" %
                             (line.decode(), written.decode(errors="replace")))
    # "Mine" was ticked but never written, so it did not run: it is switched off, and
    # so is the section the emulator had switched off.
    if b"21F3129A" in written or b"20B31721" in written:
        raise E2EFailure("a cheat that did not run before runs after the take-over")
    states = dict(desktop.query("SELECT desc, state FROM Cheats WHERE crc='0BED0AF9'"))
    if states.get("Money") != "" or states.get("Health") != "x" or states.get("Mine") != "":
        raise E2EFailure("the ticks do not show what ran: %r" % states)

    # Delete every cheat, take them back with Ctrl+Z, and save: they are in the file.
    desktop.key(main, "ctrl+f", "Escape")
    desktop.key(main, "Home", "Return")
    window = desktop.wait_window(WINDOW)
    desktop.wait_list_rows(window, 4)
    desktop.key(window, "Home", "ctrl+a", "Delete")
    desktop.answer_message_box("Need Confirmation", "y")

    def stored(count):
        return lambda: desktop.query("SELECT COUNT(*) FROM Cheats")[0][0] == count
    poll(stored(0), 30, "the cheats to be deleted")
    desktop.key(window, "ctrl+z")
    poll(stored(4), 30, "Ctrl+Z to bring the cheats back")
    desktop.wait_list_rows(window, 4)
    os.remove(os.path.join(cheats, "0BED0AF9.pnach"))
    desktop.key(window, "ctrl+s")
    desktop.wait_gone(WINDOW)
    again = desktop.wait_file(os.path.join(cheats, "0BED0AF9.pnach"))
    if again != written:
        raise E2EFailure("the cheat taken back with Ctrl+Z is not in the file:\n%s" %
                         again.decode(errors="replace"))
    desktop.quit(main)


if __name__ == "__main__":
    sys.exit(run(test, "cheats_folder"))
