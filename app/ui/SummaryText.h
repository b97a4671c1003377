#pragma once

#include <QString>
#include <QStringList>

// The wording of what an operation did, for the box that ends it and the status bar.
// Numbers carry thousands separators ("10,000").
class SummaryText
{
public:
    static QString number(qint64 n);
    // "1 cheat", "10,000 cheats".
    static QString amount(qint64 n, const QString& one, const QString& many);
    // "+2 games, +5 cheats, all added disabled"; with cheats switched on as they ran
    // in PCSX2's cheats folder, "..., 3 cheats switched on as PCSX2 runs them from its
    // cheats folder, the rest disabled".
    static QString added(qint64 games, qint64 cheats, qint64 switchedOn = 0);

    // After Save & Quit: "Saved 4 cheats to <path>", or "<path> now holds no cheat".
    static QString saved(int cheats, const QString& path);

    // The end of an import: files read and skipped, what they added, and the lines of
    // .pnach files left out. Skipped files and lines are named in a message of their own.
    static QString imported(int files, int skipped, int games, int cheats, int leftOut,
                            int switchedOn = 0);
    // A note that n names or titles were cut to the width NKR keeps; empty for none.
    static QString cut(int n);
    // The end of a database merge.
    static QString merged(qint64 games, qint64 cheats, const QString& backupPath);
    // The end of an export; failed games are named in a message of their own.
    static QString exported(int games, int cheats, const QString& folder, int failed);
    // After writing .nkr files: "\n\n<n> code lines ... that only this version of NKR reads";
    // empty for none.
    static QString newFormLines(int lines);
    // The end of "Write all": foreign are the files NKR did not write and left alone,
    // failed "<path>: <reason>" per file that could not be written, notReached the games
    // left when the user stopped. With details, long lists are cut short in the text and
    // kept whole in details (see MessageText::brief).
    static QString wroteAll(int files, int cheats, const QString& folder,
                            const QStringList& foreign, const QStringList& failed, int notReached,
                            QString* details = nullptr);
};
