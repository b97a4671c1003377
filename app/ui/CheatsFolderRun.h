#pragma once

class CheatsFolderTakeOver;
class QString;
class QWidget;

// The cheats folder as a whole, from the Games menu:
// - "Take over the PCSX2 cheats folder...": one question names the files and the backup
//   folder; the take-over runs with a progress dialog (Cancel undoes it); one box says
//   what it did and how to go back;
// - "Check the cheats folder...": one report of every game whose files and ticks
//   disagree, each with its fix.
class CheatsFolderRun
{
public:
    // Returns whether the library changed (the lists must be read again).
    // ask: whether to ask first (not when the caller has just asked).
    static bool takeOver(QWidget* parent, bool ask = true);
    // At start: offers the take-over once, when the configured folder holds files PCSX2
    // loads that NKR did not write. The offer is remembered in the settings.
    static bool offerAtStart(QWidget* parent);
    static void check(QWidget* parent);
    // Takes over the files PCSX2 loads for the game crc, without asking first (the caller
    // has); says what it did. Whether the library changed.
    static bool takeOverGame(QWidget* parent, const QString& crc);

private:
    static bool run(QWidget* parent, CheatsFolderTakeOver& takeOver);
};
