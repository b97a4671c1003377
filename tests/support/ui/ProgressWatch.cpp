/*
 * Polls from a zero-interval timer, which fires whenever the operation lets the event loop run,
 * for the progress dialog under the window, records what it saw and can press its first button.
 * The constructor sets LongWork's test update interval to 0 and the destructor sets it to -1.
 */
#include "support/ui/ProgressWatch.h"

#include "app/ui/LongWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

ProgressWatch::ProgressWatch(QWidget* window, bool cancel) : m_window(window), m_cancel(cancel)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ProgressWatch::poll);
    m_timer.start();
    LongWork::setUpdateIntervalForTesting(0);
}

ProgressWatch::~ProgressWatch()
{
    LongWork::setUpdateIntervalForTesting(-1);
}

void ProgressWatch::poll()
{
    auto* dialog = m_window ? m_window->findChild<QProgressDialog*>("progressDialog") : nullptr;
    if (!dialog)
        return;
    // The first sighting only records the dialog's state and drops its minimum duration to 0;
    // visibility is checked from the next poll on.
    if (!found) {
        found = true;
        modality = dialog->windowModality();
        title = dialog->windowTitle();
        cancelButton = dialog->findChild<QPushButton*>() != nullptr;
        const QCursor* cursor = QApplication::overrideCursor();
        busyCursor = cursor && cursor->shape() == Qt::BusyCursor;
        dialog->setMinimumDuration(0);
        return;
    }
    if (dialog->isVisible())
        shown = true;
    // The cancelled flag limits this to one click; the first QPushButton found under the dialog is
    // the one pressed.
    if (shown && m_cancel && !cancelled) {
        cancelled = true;
        dialog->findChild<QPushButton*>()->click();
    }
}
