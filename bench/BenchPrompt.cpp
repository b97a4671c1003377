/*
 * Installs itself as Prompt's handler for its lifetime. Each request is first logged as a "title:
 * text" line, then answered from the queue or by a default for its kind.
 */
#include "bench/BenchPrompt.h"

BenchPrompt::BenchPrompt()
{
    Prompt::setHandler(this);
}

BenchPrompt::~BenchPrompt()
{
    Prompt::setHandler(nullptr);
}

void BenchPrompt::clear()
{
    m_answers.clear();
    m_shown.clear();
}

QVariant BenchPrompt::answer(const Prompt::Request& request)
{
    m_shown << request.title + ": " + request.text;
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    switch (request.kind) {
    case Prompt::Question:
        return int(QMessageBox::No);
    case Prompt::Information:
    case Prompt::Warning:
    case Prompt::Critical:
        return int(QMessageBox::Ok);
    case Prompt::OpenFileNames:
        return QStringList();
    // Any other kind of request is answered with an empty string.
    default:
        return QString();
    }
}
