/*
 * Turns the user's choices (file dialogs, a folder dialog or dropped URLs) into an ImportRequest.
 * run() then imports the .nkr files first and the .pnach files second, under a single cancellable
 * progress dialog. Counts, skipped files and notes build up in the members through take() and the
 * per-kind loops, and tell() reports them afterwards. tell() needs run() to have been called
 * first; it says nothing when the request was empty. A cancel stops the kind being imported, and
 * anything finished before it stays counted.
 */
#include "library/ImportRun.h"

#include "app/data/DialogFolders.h"
#include "app/data/Settings.h"
#include "app/ui/LongWork.h"
#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "app/ui/SummaryText.h"
#include "files/NkrImport.h"
#include "files/PnachImport.h"

#include <QFileInfo>
#include <QUrl>

namespace {
// Where the .pnach dialogs open: where the user last took .pnach files from, else PCSX2's
// own cheats folder, which holds the files to import, when it is set.
QString pnachStartFolder()
{
    return DialogFolders::start(DialogFolders::PnachImport, readPath());
}
} // namespace

ImportRequest ImportRun::chooseNkrFiles(QWidget* parent)
{
    ImportRequest request;
    request.nkrFiles =
        Prompt::getOpenFileNames(parent, "Please choose an .nkr file",
                                 DialogFolders::start(DialogFolders::NkrImport), "*.nkr");
    // An empty list means the dialog was cancelled; only a real choice moves the next dialog's
    // starting place, using the first file chosen.
    if (!request.nkrFiles.isEmpty())
        DialogFolders::remember(DialogFolders::NkrImport, request.nkrFiles.first());
    return request;
}

ImportRequest ImportRun::choosePnachFiles(QWidget* parent)
{
    ImportRequest request;
    request.pnachPaths = Prompt::getOpenFileNames(parent, "Please choose .pnach files",
                                                  pnachStartFolder(), "*.pnach");
    if (!request.pnachPaths.isEmpty())
        DialogFolders::remember(DialogFolders::PnachImport, request.pnachPaths.first());
    return request;
}

ImportRequest ImportRun::choosePnachFolder(QWidget* parent)
{
    ImportRequest request;
    const QString folder =
        Prompt::getExistingDirectory(parent, "Please choose a folder of .pnach files",
                                     pnachStartFolder(), QFileDialog::ShowDirsOnly);
    // A cancelled folder dialog leaves the request empty, so run() returns at once and tell()
    // stays silent.
    if (folder.isEmpty())
        return request;
    DialogFolders::remember(DialogFolders::PnachImport, folder);
    // The folder is passed as it is; run() expands it into its .pnach files through
    // PnachImport::pnachFiles.
    request.pnachPaths = QStringList{folder};
    return request;
}

ImportRequest ImportRun::dropped(const QList<QUrl>& urls)
{
    ImportRequest request;
    for (const QUrl& url : urls) {
        // The URL's own local path: its text without "file:///" is no path on Linux or
        // macOS, and keeps the percent-encoding of spaces and accented letters.
        if (!url.isLocalFile()) {
            // A URL that is not local has no local path, so its path() decides whether it looks
            // importable. Only such URLs are reported as not local; any other URL is ignored
            // without a word.
            if (url.path().endsWith(".nkr", Qt::CaseInsensitive) ||
                url.path().endsWith(".pnach", Qt::CaseInsensitive))
                request.notLocal << url.toDisplayString();
            continue;
        }
        const QString path = url.toLocalFile();
        if (path.endsWith(".nkr", Qt::CaseInsensitive))
            request.nkrFiles << path;
        else if (path.endsWith(".pnach", Qt::CaseInsensitive) || QFileInfo(path).isDir())
            request.pnachPaths << path;
    }
    return request;
}

ImportRun::ImportRun(QWidget* parent, std::function<void(const QString&)> status)
    : m_parent(parent), m_status(std::move(status))
{
}

template <class Import> void ImportRun::take(const Import& import)
{
    // Works for both NkrImport and PnachImport through their shared results(), skippedLines() and
    // cutTexts(). Results that are not ok add nothing to the file, game and cheat counts.
    for (const auto& result : import.results()) {
        if (!result.ok)
            continue;
        ++m_files;
        m_games += result.games;
        m_cheats += result.cheats;
    }
    m_skipped << import.skippedLines();
    m_cut += import.cutTexts();
}

void ImportRun::run(const ImportRequest& request)
{
    // m_requested is what tells tell() whether there is anything to report at all.
    m_requested = !request.isEmpty();
    if (!m_requested)
        return;
    // Folders are searched before the work starts, so that the dialog can count files.
    QList<PnachImportResult> unusable;
    // Paths that cannot be searched come back in unusable. They are reported as skipped below,
    // even when no .pnach file was found.
    const QStringList pnachFiles = PnachImport::pnachFiles(request.pnachPaths, &unusable);

    // The step total is every .nkr file plus every .pnach file found. For example, 2 .nkr files
    // and a folder holding 3 .pnach files give 5 steps.
    LongWork work(m_parent, "Import", "Importing...", request.nkrFiles.size() + pnachFiles.size(),
                  true);
    int done = 0;
    // work.step returns false once the user cancels, and the file is then not imported. The dialog
    // shows only the file name while the status bar gets the full path. done counts up after each
    // step, so the first file is step 0.
    const auto next = [&](const QString& path) {
        const QString text = "Importing " + path + "...";
        if (!work.step(done, "Importing " + QFileInfo(path).fileName() + "..."))
            return false;
        if (m_status)
            m_status(text);
        ++done;
        return true;
    };

    // Non-local drops are handed to the .nkr import as skips even when no .nkr file was chosen, so
    // that they appear among the files not imported.
    if (!request.nkrFiles.isEmpty() || !request.notLocal.isEmpty()) {
        NkrImport import;
        for (const QString& item : request.notLocal)
            import.skip(item, "It is not a file on this computer.");
        for (const QString& path : request.nkrFiles) {
            if (!next(path))
                break;
            import.importFile(path);
        }
        // On cancel, take() never runs for this import, so its games and cheats are not counted,
        // and the .pnach part is never started.
        if (work.wasCancelled()) {
            import.cancel();
            m_cancelled = true;
            return;
        }
        import.finish();
        take(import);
        // Duplicates and faulty lines exist only in the .nkr results, so they are summed here
        // apart from take().
        for (const NkrReadResult& result : import.results()) {
            if (!result.ok)
                continue;
            m_duplicates += result.duplicates;
            m_faultyLines += result.faultyLines;
        }
    }

    // Unusable paths alone are enough to go on, so that their reasons reach the skipped list.
    if (pnachFiles.isEmpty() && unusable.isEmpty())
        return;
    PnachImport import;
    for (const PnachImportResult& result : unusable)
        import.skip(result.path, result.reason);
    for (const QString& path : pnachFiles) {
        if (!next(path))
            break;
        import.importFile(path);
    }
    if (work.wasCancelled()) {
        import.cancel();
        m_cancelled = true;
        return;
    }
    import.finish();
    take(import);
    m_leftOut << import.problemLines();
    for (const PnachImportResult& result : import.results()) {
        if (!result.ok)
            continue;
        m_switchedOn += result.switchedOn;
        m_descriptionLines += result.descriptionLines;
        m_repeatedSections += result.repeatedSections;
        // These paths are listed later in the summary, because PCSX2 runs nothing from such files.
        if (result.loneCrLineEnds)
            m_loneCr << result.path;
        if (!result.nameNote.isEmpty())
            m_notes << result.path + ": " + result.nameNote;
        if (result.latin1Lines)
            m_notes << result.path +
                           ": some lines are not UTF-8 and were read as Latin-1 (check the "
                           "titles).";
        // This note goes only into the details box, under the heading for lines that are not
        // errors.
        if (result.descriptionLines > 0)
            m_keptAside << result.path + ": " +
                               SummaryText::amount(result.descriptionLines, "description line",
                                                   "description lines") +
                               " (author=, description=, comment=)";
    }
}

void ImportRun::tell() const
{
    if (!m_requested)
        return;
    if (m_cancelled) {
        // Only finished imports are counted: what a cancel leaves counted is what the
        // .nkr files before a cancelled .pnach import added and kept.
        QString text = "The import was cancelled: nothing was added.";
        // take() had not run for the cancelled .pnach import, so any games or cheats counted here
        // came from .nkr files that finished.
        if (m_games > 0 || m_cheats > 0)
            text = "The import of the .pnach files was cancelled: they added nothing.\nThe .nkr "
                   "files before them were imported: " +
                   SummaryText::added(m_games, m_cheats) + ".";
        Prompt::information(m_parent, "Import cancelled", text);
        return;
    }
    // The warning box does not end the report: the summary below is always shown after it.
    if (!m_skipped.isEmpty() || !m_leftOut.isEmpty()) {
        // What went wrong comes first, in the box and in its details; the lines that were
        // set aside on purpose follow apart, so that they are not taken for errors.
        QStringList parts;
        QString details;
        if (!m_skipped.isEmpty())
            parts << "These files were not imported:\n\n" +
                         MessageText::brief(m_skipped, &details, "Files not imported");
        if (!m_leftOut.isEmpty())
            parts << "These lines were left out, as PCSX2 would not run them or NKR cannot "
                     "keep them:\n\n" +
                         MessageText::brief(m_leftOut, &details, "Lines left out");
        MessageText::addSection(&details,
                                "Not errors: lines set aside because they only describe a cheat",
                                m_keptAside);
        Prompt::withDetails(Prompt::Warning, m_parent,
                            m_skipped.isEmpty() ? "Lines left out" : "Files skipped",
                            parts.join("\n\n"), details);
    }
    QString summary = SummaryText::imported(m_files, m_skipped.size(), m_games, m_cheats,
                                            m_leftOut.size(), m_switchedOn);
    if (m_duplicates > 0)
        summary += "\n" + SummaryText::amount(m_duplicates, "cheat was", "cheats were") +
                   " not added: the game already has a cheat with the very same code.";
    // The ternaries keep verb and pronoun in agreement: 1 gives "is" and "it was", and 2 gives
    // "are" and "they were".
    if (m_faultyLines > 0)
        summary += "\n" + SummaryText::amount(m_faultyLines, "code line", "code lines") +
                   " of the .nkr files " + (m_faultyLines == 1 ? "is" : "are") +
                   " not a code PCSX2 runs; " + (m_faultyLines == 1 ? "it was" : "they were") +
                   " imported as written (the cheat dialog says what is wrong).";
    if (m_descriptionLines > 0)
        summary +=
            "\n" +
            SummaryText::amount(m_descriptionLines, "description line", "description lines") +
            " (author=, description=, comment=) " + (m_descriptionLines == 1 ? "was" : "were") +
            " not kept: they only describe a cheat.";
    if (m_repeatedSections > 0)
        summary += "\n" +
                   SummaryText::amount(m_repeatedSections, "section repeats", "sections repeat") +
                   " the name of an earlier one; PCSX2 runs only the first of a name, so it was "
                   "added switched off as \"<name> (2)\"...";
    if (!m_loneCr.isEmpty())
        summary += "\n\nThese files end their lines with a lone CR. NKR read them line by line, "
                   "but PCSX2 reads each as one single line and runs nothing of it:\n" +
                   MessageText::list(m_loneCr);
    if (!m_notes.isEmpty())
        summary += "\n\n" + MessageText::list(m_notes);
    if (m_cut > 0)
        summary += "\n\n" + SummaryText::cut(m_cut);
    Prompt::information(m_parent, "Import finished", summary);
}
