/*
 * Turns search hits into a bulleted context and sets that context and the question into the fixed
 * instructions the model receives.
 */
#include "Tavrin/Knowledge/AskPrompt.h"

#include <QStringList>

namespace tavrin::askPrompt {

QString contextOf(const std::vector<CapabilityHit>& hits)
{
    QStringList lines;
    for (const CapabilityHit& hit : hits) {
        lines << QStringLiteral("- ") + hit.project + QStringLiteral(": ") + hit.capability.name + QStringLiteral(" — ")
                + hit.capability.detail;
    }
    // Without hits this is an empty string; KnowledgeStore::askPortfolio sends the portfolio brief
    // instead then.
    return lines.join(u'\n');
}

QString prompt(const QString& question, const QString& context)
{
    // Joined with +, not arg(), so that a "%1" in a question or detail stays as typed.
    return QStringLiteral("You are Tavrin and know the user’s project portfolio. Answer the question ONLY from the "
                          "matches below; name the concrete projects and how they solved it. If nothing fits, say so "
                          "honestly.\n\nQuestion: ")
        + question + QStringLiteral("\n\nRelevant capabilities (project: capability — detail):\n") + context
        + QStringLiteral("\n\nAnswer briefly in English, with the project names as pointers.");
}

} // namespace tavrin::askPrompt
