#include "Tavrin/Orchestrator/OrchestratorPageText.h"

namespace tavrin::OrchestratorPageText {

namespace {

// Spaces and tabs only, at both ends.
QString withoutBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString when(qsizetype sessions)
{
    return QString::number(sessions) + QStringLiteral(" sessions on this Mac");
}

QStringList suggestions()
{
    return {QStringLiteral("What needs me right now?"), QStringLiteral("Which sessions can I close?"),
            QStringLiteral("Where does each session stand?")};
}

bool canAsk(const QString& question, bool busy)
{
    return !busy && !withoutBlanks(question).isEmpty();
}

QString asked(const QString& question)
{
    return question.trimmed();
}

} // namespace tavrin::OrchestratorPageText
