/*
 * Derives from a repository's last push how old it is and whether to propose archiving it. The
 * proposal starts from the elapsed days; one to archive stands only when the open work was read
 * and shows nothing waiting and no stars, otherwise the decision goes to the user.
 */
#include "Tavrin/Lifecycle/GitHubRepo.h"

#include <algorithm>

namespace tavrin {

qint64 GitHubRepo::staleDays(const QDateTime& now) const
{
    if (!pushedAt)
        return 0;
    // The day component of the calendar difference: full days from the push's local time.
    const QDateTime start = pushedAt->toLocalTime();
    const QDateTime end = now.toLocalTime();
    // Pushed on the 1st at 18:00 and read on the 3rd at 09:00: two dates apart, but one full day.
    qint64 days = start.date().daysTo(end.date());
    if (days > 0 && end.time() < start.time())
        --days;
    return std::max<qint64>(days, 0);
}

std::optional<qint64> GitHubRepo::pushedDays(const QDateTime& now) const
{
    if (!pushedAt)
        return std::nullopt;
    // Counts whole 24-hour spans, so 47 hours give 1; a push later than now gives 0.
    return std::max<qint64>(pushedAt->secsTo(now) / 86'400, 0);
}

std::optional<SteeringEngine::RemoteProposal> GitHubRepo::remoteProposal(const QDateTime& now) const
{
    using SteeringEngine::RemoteProposal;
    if (isArchived)
        return std::nullopt;
    RemoteProposal proposal = SteeringEngine::proposeRemote(pushedDays(now), isFork);
    if (proposal.verdict != RemoteProposal::Verdict::Archive)
        return proposal;
    const RemoteProposal yourDecision{RemoteProposal::Verdict::Open, SteeringEngine::Confidence::Offen, {}};
    if (!openWork)
        return RemoteProposal{yourDecision.verdict, yourDecision.confidence,
                              QStringLiteral("Couldn’t read what’s open on GitHub — your decision")};
    if (openWork->somethingWaits() || openWork->stars > 0)
        return RemoteProposal{yourDecision.verdict, yourDecision.confidence,
                              openWork->summary().join(QStringLiteral(", ")) + QStringLiteral(" — your decision")};
    return proposal;
}

} // namespace tavrin
