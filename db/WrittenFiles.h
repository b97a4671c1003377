#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// What NKR last wrote into each cheat file, kept with the library as a hash of the
// file's bytes. A file that no longer holds what NKR wrote was changed by someone else
// (a line added by hand, another tool): replacing it unasked would destroy their work.
class WrittenFiles
{
public:
    enum class Match {
        Unknown,   // nothing is known of the file (written by an older copy, or never)
        Same,      // it holds exactly what NKR last wrote
        Different, // it was changed since
    };

    static Match compare(const QString& path, const QByteArray& bytes);
    // Remembers bytes as what was just written to path. False when the library could not
    // keep it: the file then counts as changed, which asks before the next replacement.
    static bool remember(const QString& path, const QByteArray& bytes);
    // Forgets path, for a file moved away or removed.
    static bool forget(const QString& path);
    // Every file known, by path, with the hash of what was written.
    static QHash<QString, QByteArray> all();

    static QByteArray hash(const QByteArray& bytes);

    // Keeps the records of many files written in a row in one transaction, so that
    // writing thousands of files does not wait for the disk once per file. Stored when
    // it ends; a failure to store them only makes those files count as unknown.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        bool m_open = false;
    };
    // The form in which paths are kept: absolute and clean.
    static QString key(const QString& path);
};
