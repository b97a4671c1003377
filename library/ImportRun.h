#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QUrl;

// What one import from the game list is to read.
struct ImportRequest
{
    QStringList nkrFiles;   // .nkr files
    QStringList pnachPaths; // .pnach files, and folders searched for them at any depth
    QStringList notLocal;   // dropped items that are no file on this computer

    bool isEmpty() const
    {
        return nkrFiles.isEmpty() && pnachPaths.isEmpty() && notLocal.isEmpty();
    }
};

// One import of cheat files into the library, started from the game list: the .nkr
// files go in first, in one transaction, then the .pnach files in another. A progress
// dialog with a Cancel button shows while it runs; cancelling undoes the transaction
// that is running (and skips what was still to come), so nothing of it stays.
class ImportRun
{
public:
    // What the user chooses in a file dialog, each remembered for the next time; empty
    // when the dialog was cancelled.
    static ImportRequest chooseNkrFiles(QWidget* parent);
    static ImportRequest choosePnachFiles(QWidget* parent);
    static ImportRequest choosePnachFolder(QWidget* parent);
    // What was dropped: .nkr files, .pnach files and folders; other files are passed over.
    static ImportRequest dropped(const QList<QUrl>& urls);

    // status, when given, receives "Importing <path>..." before each file.
    explicit ImportRun(QWidget* parent, std::function<void(const QString&)> status = {});

    void run(const ImportRequest& request);

    // Says how it went: a cancelled import says what it left; otherwise the files
    // skipped and the lines left out are named in one warning ("Files skipped"; long
    // lists whole in its details, with the description lines set aside after them), and
    // a summary ("Import finished") ends it. Nothing is shown for an empty request.
    void tell() const;

private:
    // Counts what one finished import added and keeps what it skipped.
    template <class Import> void take(const Import& import);
    QWidget* m_parent;
    std::function<void(const QString&)> m_status;
    bool m_requested = false;
    bool m_cancelled = false;
    int m_files = 0;
    int m_games = 0;
    int m_cheats = 0;
    int m_cut = 0;              // names and titles stored cut
    int m_duplicates = 0;       // .nkr cheats whose code the game had already
    int m_faultyLines = 0;      // .nkr code lines PCSX2 would not run, kept as they are
    int m_switchedOn = 0;       // cheats switched on as PCSX2 runs them (cheats folder)
    int m_descriptionLines = 0; // author=, description=, comment= lines not kept
    int m_repeatedSections = 0;
    QStringList m_loneCr; // files whose lone CR line ends make PCSX2 run none of them
    QStringList m_notes;  // "<path>: <note>", files read in a way worth knowing
    QStringList m_skipped;
    QStringList m_leftOut;
    QStringList m_keptAside; // "<path>: <n> description lines (...)", per .pnach file
};
