/*
 * Writes one game to a scratch .nkr file and hands it to an FtpUpload that is created on first use
 * and kept. Its finished, error and progress signals come back to finished, failed and progress,
 * which report through a box and the status callback. start refuses while a transfer runs. stop
 * deletes the FtpUpload, so it sends no more signals, and the next start creates a new one.
 */
#include "library/GameUpload.h"

#include "app/data/AppPaths.h"
#include "app/ui/Prompt.h"
#include "app/ui/SummaryText.h"
#include "files/NkrFile.h"
#include "online/FtpUpload.h"

GameUpload::GameUpload(QWidget* parent, std::function<void(const QString&)> status)
    : QObject(parent), m_parent(parent), m_status(std::move(status))
{
}

void GameUpload::start(const Game& game)
{
    if (!m_upload) {
        m_upload = new FtpUpload(this);
        connect(m_upload, &FtpUpload::uploadFinished, this, &GameUpload::finished);
        connect(m_upload, &FtpUpload::uploadError, this, &GameUpload::failed);
        connect(m_upload, &FtpUpload::uploadProgress, this, &GameUpload::progress);
    }
    if (m_upload->isRunning()) {
        Prompt::information(m_parent, "Upload in progress",
                            "An upload is already running.\nPlease wait until it has finished.");
        return;
    }
    m_status("Uploading " + game.getName() + " [" + game.getCrc() + "]" + " ...");

    // A scratch file that cannot be written is not sent: an older file of the same name
    // would otherwise go out in its place.
    const QString path = AppPaths::path("/temp/" + FtpUpload::scratchFileName("upload_", ".nkr"));
    const Result written = NkrFile::write(path, game);
    // Kept for the closing box, which finished shows after this method has returned.
    m_newFormLines = written.newFormLines;
    // When the write failed, the upload is never started.
    if (!written.ok || !m_upload->start(path, "/cheats/")) {
        Prompt::critical(m_parent, "Cannot open file",
                         "Cannot open the temp file" +
                             (written.reason.isEmpty() ? "" : "\n" + written.reason));
        // "_null" tells the status receiver that no upload is under way.
        m_status("_null");
    }
}

bool GameUpload::isRunning() const
{
    return m_upload && m_upload->isRunning();
}

void GameUpload::stop()
{
    delete m_upload;
    m_upload = nullptr;
    m_status("_null");
}

void GameUpload::finished()
{
    Prompt::information(
        m_parent, "Done",
        "Your game has been sent.\nThank you for participating in the improvement of NKR !" +
            SummaryText::newFormLines(m_newFormLines));
    m_status("_null");
}

void GameUpload::failed()
{
    // After stop, m_upload is null and no message is shown.
    if (m_upload)
        Prompt::warning(m_parent, "An error occured", m_upload->errorMessage());
    m_status("_null");
}

void GameUpload::progress(qint64 actual, qint64 total)
{
    const int percent = FtpUpload::percentage(actual, total);
    // A negative percentage leaves the status as it was.
    if (percent >= 0)
        m_status("NKR - Uploading...(" + QString::number(percent) + "%)");
}
