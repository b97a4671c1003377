#include "app/ui/LongWork.h"

#include <QApplication>
#include <QCursor>
#include <QProgressDialog>

namespace {
int running = 0;
// Often enough for the window to follow; seldom enough to cost nothing next to the work.
const int defaultUpdateEveryMs = 20;
int updateEveryMs = defaultUpdateEveryMs;
} // namespace

LongWork::LongWork(QWidget* parent, const QString& title, const QString& label, int maximum,
                   bool cancellable)
    : m_maximum(qMax(1, maximum)), m_label(label)
{
    ++running;
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    m_dialog = new QProgressDialog(label, cancellable ? QStringLiteral("Cancel") : QString(), 0,
                                   m_maximum, parent);
    m_dialog->setObjectName("progressDialog");
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    // The dialog stays until the work is over, also at 100 %.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    if (!cancellable)
        m_dialog->setCancelButton(nullptr);
    m_sinceUpdate.start();
}

LongWork::~LongWork()
{
    delete m_dialog;
    QApplication::restoreOverrideCursor();
    --running;
}

void LongWork::setMaximum(int maximum)
{
    if (qMax(1, maximum) == m_maximum)
        return;
    m_maximum = qMax(1, maximum);
    if (m_dialog)
        m_dialog->setMaximum(m_maximum);
}

void LongWork::showBusyNow()
{
    m_maximum = 0;
    if (!m_dialog)
        return;
    // The first value starts the dialog's own timer that shows it, here at once; a busy
    // bar would take no value.
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
    m_dialog->setRange(0, 0);
}

bool LongWork::step(int value, const QString& label)
{
    m_value = qBound(0, value, m_maximum);
    if (!label.isNull() && label != m_label) {
        m_label = label;
        m_labelChanged = true;
    }
    if (m_sinceUpdate.elapsed() >= updateEveryMs)
        update();
    return !wasCancelled();
}

void LongWork::update()
{
    m_sinceUpdate.restart();
    if (!m_dialog)
        return;
    if (m_labelChanged) {
        m_dialog->setLabelText(m_label);
        m_labelChanged = false;
    }
    // Once shown, the modal dialog processes the events itself; until then the window
    // repaints here but takes no clicks or keys, which could start a second operation
    // in the middle of this one (they are handled when the work is over).
    // A busy bar has no value to set: it moves by itself while the events are processed.
    const bool busy = m_maximum == 0;
    const bool moved = !busy && m_dialog->value() != m_value;
    if (!busy)
        m_dialog->setValue(m_value);
    if (!m_dialog->isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else if (!moved)
        QCoreApplication::processEvents(); // setValue only does it for a new value
}

bool LongWork::wasCancelled() const
{
    return !m_dialog || m_dialog->wasCanceled();
}

bool LongWork::isRunning()
{
    return running > 0;
}

void LongWork::setUpdateIntervalForTesting(int milliseconds)
{
    updateEveryMs = milliseconds < 0 ? defaultUpdateEveryMs : milliseconds;
}
