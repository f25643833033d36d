/*
 * Suggests whether a repository on GitHub should be kept, archived or left to the user. The age of
 * the last push and the fork flag give a first verdict, and remoteProposalOf then withdraws an
 * archive verdict if open work or stars speak against it or could not be read.
 */
#include "Tavrin/Lifecycle/RemoteProposal.h"

namespace tavrin::SteeringEngine {

// Open leaves the switch and shares the final return, so the function has a result for any value
// passed in.
QString RemoteProposal::label(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Keep:
        return QStringLiteral("Continue");
    case Verdict::Archive:
        return QStringLiteral("Archive");
    case Verdict::Open:
        break;
    }
    return QStringLiteral("Open");
}

// The checks run from recent to old and each relies on the earlier ones having returned. A push 21
// days ago is a clear Keep and one 60 days ago a likely Keep; from 61 days a fork is a clear
// Archive. Other repositories stay Open up to 180 days, become a likely Archive at 181 and a clear
// one at 366.
RemoteProposal proposeRemote(std::optional<qint64> pushedDays, bool isFork)
{
    using V = RemoteProposal::Verdict;
    if (!pushedDays)
        return {V::Open, Confidence::Offen, QStringLiteral("No push date from GitHub")};
    const qint64 d = *pushedDays;
    const QString days = QString::number(d) + QStringLiteral(" days");
    if (d <= 21) {
        const QString when = d == 0 ? QStringLiteral("today")
            : d == 1                ? QStringLiteral("yesterday")
                                    : days + QStringLiteral(" ago");
        return {V::Keep, Confidence::Klar, QStringLiteral("GitHub push ") + when};
    }
    if (d <= 60)
        return {V::Keep, Confidence::Wahrscheinlich, QStringLiteral("GitHub push ") + days + QStringLiteral(" ago")};
    if (isFork)
        return {V::Archive, Confidence::Klar, QStringLiteral("Fork, no push for ") + days};
    if (d >= 366)
        return {V::Archive, Confidence::Klar, QStringLiteral("No push for ") + days};
    if (d >= 181)
        return {V::Archive, Confidence::Wahrscheinlich, QStringLiteral("No push for ") + days};
    return {V::Open, Confidence::Offen, QStringLiteral("Quiet for ") + days + QStringLiteral(" — your decision")};
}

std::optional<RemoteProposal> remoteProposalOf(const GitHubRepo& repo, const QDateTime& now)
{
    if (repo.isArchived)
        return std::nullopt;
    RemoteProposal proposal = proposeRemote(repo.pushedDays(now), repo.isFork);
    // Only an archive verdict needs the checks below; Keep and Open pass through unchanged.
    if (proposal.verdict != RemoteProposal::Verdict::Archive)
        return proposal;
    const RemoteProposal yourDecision{RemoteProposal::Verdict::Open, Confidence::Offen, {}};
    // Unknown open work is not treated as none, so the archive suggestion is dropped here too.
    if (!repo.openWork)
        return RemoteProposal{yourDecision.verdict, yourDecision.confidence,
                              QStringLiteral("Couldn’t read what’s open on GitHub — your decision")};
    if (repo.openWork->somethingWaits() || repo.openWork->stars > 0)
        return RemoteProposal{yourDecision.verdict, yourDecision.confidence,
                              repo.openWork->summary().join(QStringLiteral(", ")) + QStringLiteral(" — your decision")};
    return proposal;
}

} // namespace tavrin::SteeringEngine
