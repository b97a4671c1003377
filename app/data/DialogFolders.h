#pragma once

#include <QString>

// Where each kind of file dialog opens: in the folder the user last used for that kind,
// remembered in "config/folders.ini" from one session to the next. Before that (or once
// that folder has gone) in the user's documents folder, or home folder; never in the
// program's own folder, which holds nothing to import and is no place to export to.
class DialogFolders
{
public:
    enum Kind { NkrImport, PnachImport, Export, Merge };

    // The folder to open on. firstTime, when it names a folder that exists, replaces the
    // documents folder before anything was used (the PCSX2 cheats folder for .pnach
    // files).
    static QString start(Kind kind, const QString& firstTime = QString());
    // Keeps the folder of path (a chosen file) or path itself (a chosen folder). A failed
    // write is not told: the dialog then opens on the usual folder next time.
    static void remember(Kind kind, const QString& path);
    // The documents folder when it exists, else the home folder.
    static QString documents();
};
