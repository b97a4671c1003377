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

// Scripts the user of the next modal loop, the way a test starts one: the code runs from
// the event loop once the dialog (or box) is up. A failed check inside it only ends the
// code, not the test, so after the loop has ended TEST_MODAL_RAN() checks that the code
// ran to its end.
#define TEST_MODAL(...)                                                                            \
    bool nkrModalRan = false;                                                                      \
    QTimer::singleShot(0, [&] {                                                                    \
        __VA_ARGS__;                                                                               \
        nkrModalRan = true;                                                                        \
    })
#define TEST_MODAL_RAN() QVERIFY2(nkrModalRan, "the scripted user did not run to its end")
