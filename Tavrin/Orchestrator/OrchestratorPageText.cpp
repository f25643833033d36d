/*
 * Supplies the orchestrator page's wording and the test for whether a question may be sent.
 */
#include "Tavrin/Orchestrator/OrchestratorPageText.h"

#include "common/Text.h"

namespace tavrin::OrchestratorPageText {

QString when(qsizetype sessions)
{
    return QString::number(sessions) + QStringLiteral(" sessions on this computer");
}

QStringList suggestions()
{
    return {QStringLiteral("What needs me right now?"), QStringLiteral("Which sessions can I close?"),
            QStringLiteral("Where does each session stand?")};
}

bool canAsk(const QString& question, bool busy)
{
    return !busy && !text::trimmedOf(question, u" \t").isEmpty(); // spaces and tabs only
}

// trimmed() drops white space at both ends, line feeds included: " hi\n" becomes "hi".
QString asked(const QString& question)
{
    return question.trimmed();
}

} // namespace tavrin::OrchestratorPageText
