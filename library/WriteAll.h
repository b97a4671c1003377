#pragma once

class QWidget;

// "Write all .pnach files": writes the file of every game that has an enabled cheat, in
// one go and with the same writer as Save & Quit. A "<CRC>.pnach" that NKR did not
// write is never replaced here: it is left as it is and named at the end. A progress
// dialog shows meanwhile; Cancel stops between two files (the files written stay, each
// complete). One box ends it: how many files and cheats were written, which were left
// alone and which failed.
class WriteAll
{
public:
    // Whether the library changed (a take-over of the files loaded beside NKR's).
    static bool run(QWidget* parent);
};
