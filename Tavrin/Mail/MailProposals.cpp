/*
 * Filters the to-do proposals drawn from mail and words the row of each one that stays. Both
 * functions work only on their arguments and keep no state.
 */
#include "Tavrin/Mail/MailProposals.h"

namespace tavrin::MailProposals {

std::vector<mail::MailVorschlag> open(bool mailEnabled, const std::vector<mail::MailVorschlag>& proposals,
                                      const QSet<QString>& taken)
{
    std::vector<mail::MailVorschlag> left;
    if (!mailEnabled)
        return left;
    // Copies in the given order, so ids a, b, c with b taken leave a, c.
    for (const mail::MailVorschlag& proposal : proposals)
        if (!taken.contains(proposal.id()))
            left.push_back(proposal);
    return left;
}

QString subtitle(const mail::MailVorschlag& proposal, const SecretFinding* finding, const MailTodoCheck* check)
{
    // A mail without a sender name shows the sender's address instead.
    QString subtitle = mail::grund(proposal.art) + QStringLiteral(" · ")
        + (proposal.kopf.name.isEmpty() ? proposal.kopf.von : proposal.kopf.name);
    // Each pointer may be null, and its line is then left out.
    if (finding)
        subtitle += QStringLiteral("\nChecked on this computer: ") + finding->lines.join(QLatin1Char(' '));
    if (check)
        subtitle += QStringLiteral("\nAI: ")
            + (check->falseAlarmLikely ? QStringLiteral("maybe a false alarm. ") : QString()) + check->what;
    return subtitle;
}

} // namespace tavrin::MailProposals
