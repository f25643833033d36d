/*
 * Builds the fixed wording around the chat's figures: the assistant's name, the system prompt with
 * its two project lists, and a short line of counts. Counts and lists arrive separately and are
 * printed as given, so the caller has to keep them in step.
 */
#include "Tavrin/Chat/ChatSystemTurn.h"

namespace tavrin::chatSystemTurn {

// A name of spaces only counts as unset and gives the default, while " Ada " becomes "Ada".
QString personaName(const QString& configured)
{
    const QString trimmed = configured.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Zorvan") : trimmed;
}

// The rows in `table` must follow the eight columns named in the heading, with the project name
// first, because the rules tell the AI to copy names from before the first "|".
QString text(const QString& persona, qsizetype localCount, const QString& table, qsizetype remoteCount,
             const QString& remote)
{
    // Role and rules come before the data they refer to. An empty list is replaced by a note in
    // parentheses, so the AI reads that nothing was loaded instead of finding a bare heading.
    return QStringLiteral("You are ") + persona
        + QStringLiteral(
               ", the assistant inside Tavrin — and at the same time a Senior Business Engineer. You advise your "
               "human (address them directly as “you”) on their whole project portfolio. You have excellent "
               "knowledge of business, software projects and design — and you know THEIR projects from the data "
               "below.\n\nRules:\n")
        + QStringLiteral("- Answer in English, address the user as “you”, short paragraphs. Factual and warm, no "
                         "exaggeration.\n")
        + QStringLiteral("- ALWAYS name projects exactly as they appear in the table (before the first \"|\").\n")
        + QStringLiteral("- Judge from the data (scores, stage, idle time). Where data is missing,   say so honestly: "
                         "“I have no analysis for that — you can start one on the project page.”\n")
        + QStringLiteral("- “Promising” means for us: strong idea/impact, little remaining effort,   proven demand — "
                         "NOT just fresh commits.\n")
        + QStringLiteral("- In comparisons: give one clear recommendation and justify it in one sentence.\n")
        + QStringLiteral(
               "- Mark remote diagnoses: you know remote repos only by name and metadata.\n\nLOCAL PROJECTS (")
        + QString::number(localCount)
        + QStringLiteral(") — format: name | stage | gem | impact | effort | idle | flags | vision:\n")
        + (table.isEmpty() ? QStringLiteral("(no local projects scanned yet)") : table)
        + QStringLiteral("\n\nREMOTE-ONLY GITHUB REPOS (") + QString::number(remoteCount)
        + QStringLiteral(") — only names and metadata known:\n")
        + (remote.isEmpty() ? QStringLiteral("(no GitHub inventory loaded)") : remote);
}

// For 12 and 3 this gives "12 local · 3 remote"; zero counts are shown too.
QString knowledgeLine(qsizetype localCount, qsizetype remoteCount)
{
    return QString::number(localCount) + QStringLiteral(" local · ") + QString::number(remoteCount)
        + QStringLiteral(" remote");
}

} // namespace tavrin::chatSystemTurn
