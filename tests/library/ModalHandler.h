#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Plays the user at real modal dialogs and message boxes: while it lives, every modal
// widget that becomes the active one is handed to act once (act is expected to answer
// or close it). Works from inside nested event loops started by exec().
class ModalHandler : public QObject
{
    Q_OBJECT

public:
    explicit ModalHandler(std::function<void(QWidget*)> act);

    // Modal widgets handed to act so far, with their window titles in order.
    int handled = 0;
    QStringList titles;

private:
    void poll();

    std::function<void(QWidget*)> m_act;
    // Every modal widget handed over so far: when a message box closes, the dialog
    // under it becomes the active modal widget again and must not be handed twice.
    QList<QPointer<QWidget>> m_seen;
    QTimer m_timer;
};
