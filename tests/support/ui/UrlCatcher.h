#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Stands in for the desktop while it exists: every URL the program hands to
// QDesktopServices::openUrl with one of the given schemes is recorded, nothing opens.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QStringList& schemes = {"http"});
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
};
