#include "support/ui/ModalHandler.h"

#include <QApplication>

ModalHandler::ModalHandler(std::function<void(QWidget*)> act) : m_act(std::move(act))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalHandler::poll);
    m_timer.start();
}

void ModalHandler::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || m_seen.contains(modal))
        return;
    m_seen.append(modal);
    ++handled;
    titles.append(modal->windowTitle());
    // Act from a fresh call: act may itself open a nested modal loop (a message box after
    // a button click), and a timer is never re-entered while its own slot still runs.
    QPointer<QWidget> target = modal;
    QTimer::singleShot(0, this, [this, target] {
        if (target)
            m_act(target);
    });
}
