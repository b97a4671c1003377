#pragma once

#include "db/Game.h"

#include <QObject>
#include <functional>

class FtpUpload;
class QWidget;

// Sending one game to NKR's upload server from the game list: the game is written into
// a scratch .nkr file, which goes out while the program goes on; the status bar shows the
// progress and a box says how it ended. One upload at a time.
class GameUpload : public QObject
{
    Q_OBJECT

public:
    // status receives "Uploading ..." texts and "_null" when the upload ends.
    GameUpload(QWidget* parent, std::function<void(const QString&)> status);

    void start(const Game& game);
    // Whether a game is being sent now.
    bool isRunning() const;
    // Stops the upload that is running, if any; it then reports nothing.
    void stop();

    // How the transfer goes and ends, as the server tells it.
    void finished();
    void failed();
    void progress(qint64 actual, qint64 total);

private:
    QWidget* m_parent;
    std::function<void(const QString&)> m_status;
    FtpUpload* m_upload = nullptr; // created with the first upload
    int m_newFormLines = 0;        // of the game being uploaded, for the closing box
};
