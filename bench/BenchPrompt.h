#pragma once

#include "app/Prompt.h"

#include <QList>
#include <QVariant>

// Answers the program's message boxes and file dialogs during the benchmark, the way
// a user would, so that nothing waits for a click. Queued answers are used in order;
// without one a question is answered No, any other box Ok, and a file dialog is
// cancelled.
class BenchPrompt : public Prompt::Handler
{
public:
    BenchPrompt();
    ~BenchPrompt() override;

    void queue(const QVariant& answer) { m_answers << answer; }
    void clear();
    // What was shown since the last clear(), as "title: text" lines.
    QStringList shown() const { return m_shown; }

    QVariant answer(const Prompt::Request& request) override;

private:
    QList<QVariant> m_answers;
    QStringList m_shown;
};
