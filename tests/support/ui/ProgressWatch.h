#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QProgressDialog;
class QWidget;

// Watches a long operation from inside it: while the operation lets the event loop run,
// it finds the operation's progress dialog ("progressDialog") under window, asks Qt to
// show it without the usual delay, and, when cancel is set, presses Cancel once the
// dialog is on screen. What it saw is kept for the test to check afterwards. While the
// watch lives, every step of the work lets the event loop run, so what it sees does not
// depend on how fast this machine does the work.
class ProgressWatch : public QObject
{
    Q_OBJECT

public:
    ProgressWatch(QWidget* window, bool cancel);
    ~ProgressWatch() override;

    bool found = false; // the dialog existed while the operation ran
    bool shown = false; // Qt showed it
    bool cancelled = false;
    bool busyCursor = false; // the busy cursor was on while it ran
    bool cancelButton = false;
    Qt::WindowModality modality = Qt::NonModal;
    QString title;

private:
    void poll();

    QPointer<QWidget> m_window;
    bool m_cancel;
    QTimer m_timer;
};
