#pragma once

#include "app/ui/Prompt.h"

#include <QList>
#include <QVariant>

// Stands in for the user at every message box and file dialog while it exists:
// records each request and answers from a queue. With the queue empty, a box is
// answered with its default button (or No / Ok / the first of its buttons) and a
// file dialog is cancelled.
class PromptScript : public Prompt::Handler
{
public:
    PromptScript();
    ~PromptScript() override;

    // Queue answers, used in order: a QMessageBox::StandardButton, a QString (one file
    // or a folder) or a QStringList (several files).
    PromptScript& answer(QMessageBox::StandardButton button);
    PromptScript& answer(const QString& path);
    PromptScript& answer(const QStringList& paths);

    QList<Prompt::Request> shown;
    // Titles of everything shown, in order, for compact assertions.
    QStringList titles() const;
    // The last request of the given kind; a default request when there was none.
    Prompt::Request last(Prompt::Kind kind) const;
    int count(Prompt::Kind kind) const;

    QVariant answer(const Prompt::Request& request) override;

private:
    QList<QVariant> m_answers;
    Prompt::Handler* m_previous;
};
