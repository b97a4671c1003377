#include "files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

QString AtomicFile::reasonOf(const QString& systemReason)
{
    // Qt says "Unknown error" when the system gave no reason, which a full disk often
    // does on a short write.
    if (systemReason.isEmpty() || systemReason == QLatin1String("Unknown error"))
        return QStringLiteral("The file could not be written completely: the disk may be full.");
    return systemReason;
}

Result AtomicFile::write(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return Result::failure(QStringLiteral("Another item of that name is in the way."), path);
    if (target.exists() && !target.isWritable())
        return Result::failure(QStringLiteral("The file is write-protected."), path);

    QTemporaryFile scratch(path + ".XXXXXX");
    if (!scratch.open()) {
        // Never written over in place instead: should the disk fill up partway, a good
        // file would be left cut off in the middle of a line.
        QString reason = reasonOf(scratch.errorString());
        if (target.exists()) {
            if (!reason.endsWith(QLatin1Char('.')))
                reason += QLatin1Char('.');
            reason += QStringLiteral(" No new file can be made in its folder, so the file was "
                                     "left as it was.");
        }
        return Result::failure(reason, path);
    }
    if (scratch.write(bytes) != bytes.size() || !scratch.flush())
        return Result::failure(reasonOf(scratch.errorString()), path);
    // Shared like any file the user saves, or as the file it replaces was.
    scratch.setPermissions(target.exists()
                               ? QFile::permissions(path)
                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                     QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    scratch.close();
    if (scratch.error() != QFileDevice::NoError)
        return Result::failure(reasonOf(scratch.errorString()), path);
#ifdef Q_OS_WIN
    const std::filesystem::path from(scratch.fileName().toStdWString());
    const std::filesystem::path to(path.toStdWString());
#else
    const std::filesystem::path from(QFile::encodeName(scratch.fileName()).toStdString());
    const std::filesystem::path to(QFile::encodeName(path).toStdString());
#endif
    std::error_code failure;
    std::filesystem::rename(from, to, failure);
    if (failure)
        return Result::failure(reasonOf(QString::fromLocal8Bit(failure.message().c_str())), path);
    scratch.setAutoRemove(false);
    return Result::success(path);
}
