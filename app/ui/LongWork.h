#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// A long operation on the GUI thread that must not look dead: while it lives, the
// cursor is busy and a window-modal progress dialog (object name "progressDialog")
// stands ready; Qt shows it once the work has run a few seconds. step() lets the
// windows repaint every few milliseconds, and the modal dialog keeps the user from
// starting a second operation meanwhile. The cursor is restored and the dialog goes
// when the object does, on every path out.
class LongWork
{
public:
    // cancellable: whether the dialog has a Cancel button; only for work that can be
    // stopped safely.
    LongWork(QWidget* parent, const QString& title, const QString& label, int maximum,
             bool cancellable);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    void setMaximum(int maximum);
    // Shows the dialog at once, with a bar that moves by itself, for work known to be long
    // from its start whose first step cannot tell how far it is (one long statement);
    // setMaximum gives the bar a scale again.
    void showBusyNow();
    // Records how far the work is. The dialog and the windows are brought up to date
    // when enough time has passed since the last time. False once the user cancelled.
    bool step(int value, const QString& label = QString());
    bool wasCancelled() const;

    // Whether a long operation is running now: entry points that start one return at
    // once then.
    static bool isRunning();

    // How often step() brings the windows up to date; 0 makes every step do it, so a
    // test can watch work that this machine finishes in a few milliseconds.
    static void setUpdateIntervalForTesting(int milliseconds);

private:
    void update();

    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
    int m_value = 0;
    int m_maximum = 0;
    QString m_label;
    bool m_labelChanged = false;
};
