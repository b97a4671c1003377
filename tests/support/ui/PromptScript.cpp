/*
 * Installs itself as the Prompt handler for its lifetime and restores the one it replaced when
 * destroyed. answer(request) logs every request to shown and hands out queued answers first in,
 * first out; the query helpers only read shown.
 */
#include "support/ui/PromptScript.h"

PromptScript::PromptScript() : m_previous(Prompt::handler())
{
    Prompt::setHandler(this);
}

PromptScript::~PromptScript()
{
    Prompt::setHandler(m_previous);
}

PromptScript& PromptScript::answer(QMessageBox::StandardButton button)
{
    m_answers.append(QVariant(int(button)));
    return *this;
}

PromptScript& PromptScript::answer(const QString& path)
{
    m_answers.append(QVariant(path));
    return *this;
}

PromptScript& PromptScript::answer(const QStringList& paths)
{
    m_answers.append(QVariant(paths));
    return *this;
}

QStringList PromptScript::titles() const
{
    QStringList list;
    for (const Prompt::Request& request : shown)
        list.append(request.title);
    return list;
}

Prompt::Request PromptScript::last(Prompt::Kind kind) const
{
    // Scanning from the end returns the most recent request of that kind.
    for (int i = shown.size() - 1; i >= 0; --i) {
        if (shown.at(i).kind == kind)
            return shown.at(i);
    }
    return Prompt::Request();
}

int PromptScript::count(Prompt::Kind kind) const
{
    int n = 0;
    for (const Prompt::Request& request : shown)
        n += request.kind == kind ? 1 : 0;
    return n;
}

QVariant PromptScript::answer(const Prompt::Request& request)
{
    shown.append(request);
    // A queued answer is used whatever the request's kind, so a button queued for a file dialog is
    // returned as is.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    switch (request.kind) {
    case Prompt::ExistingDirectory:
    case Prompt::OpenFileName:
        return QString();
    case Prompt::OpenFileNames:
        return QStringList();
    default:
        break;
    }
    // With no default button, a box with both No and Ok answers No, and a box with only Yes
    // answers Cancel.
    if (request.defaultButton != QMessageBox::NoButton)
        return int(request.defaultButton);
    if (request.buttons & QMessageBox::No)
        return int(QMessageBox::No);
    if (request.buttons & QMessageBox::Ok)
        return int(QMessageBox::Ok);
    return int(QMessageBox::Cancel);
}
