/*
 * Adjusts finished proposals using facts beyond one project's signals: ownership, decisions, other
 * rows, GitHub and the limit. Each step takes proposals and returns changed ones, appending a
 * suffix such as "+fremd" to the rule so that the path stays readable. Order matters, because
 * weighOpenWork relies on the foreign flag set by capForeign, and capClearContinue looks at the
 * verdict and confidence the earlier steps left.
 */
#include "Tavrin/Steering/SteeringPostSteps.h"

#include "Tavrin/Steering/SteeringEngine.h"
#include "common/Formatters.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace tavrin::SteeringEngine {

namespace {

using Verdict = PortfolioDecision::Verdict;

// Seven days, the oldest a git scan may be to prove that nothing happened.
constexpr qint64 recentSeconds = 604800;

bool recentSession(const Signals& s)
{
    return s.claudeSessionDays && *s.claudeSessionDays <= 21;
}

// Step 2 of capForeign: a clean clone may go; otherwise its local work is listed.
void weighClone(Proposal& p, const Signals& s)
{
    if (!s.localWork)
        return;
    // A stop needs proof on each point: local work known and empty, no session within 21 days and
    // a known commit age of at least 22 days. Unknown local work returns above without a change.
    if (s.localWork->isEmpty() && !recentSession(s) && s.staleDays && *s.staleDays >= 22) {
        p.verdict = Verdict::Stopp;
        p.reasons = {QStringLiteral("Only a clone: nothing unpushed, no changes, stashes, secret or database files"),
                     QStringLiteral("nothing is lost locally")};
        p.rule += QStringLiteral("+klon");
        return;
    }
    p.reasons << s.localWork->summary();
}

} // namespace

// Lowers a stop to a park, and a continue too unless it rests on a favorite. weighClone may then
// turn the park back into a stop when the clone holds nothing of its own. A stop with no local
// work and 40 stale days thus ends as a stop with "+klon+fremd".
Proposal capForeign(const Proposal& proposal, const Signals& signals)
{
    Proposal p = proposal;
    bool weigh = true;
    switch (p.verdict) {
    case Verdict::Stopp:
        p.verdict = Verdict::Park;
        break;
    case Verdict::Park:
        break;
    case Verdict::Weiter:
        if (p.ruleStartsWith(QLatin1String("favorite"))) {
            weigh = false;
            break;
        }
        p.verdict = Verdict::Park;
        p.reasons = {QStringLiteral("Not your core work")};
        if (recentSession(signals))
            p.reasons << QStringLiteral("your Claude session ") + formatters::daysAgo(*signals.claudeSessionDays);
        break;
    case Verdict::Merge:
        weigh = false;
        break;
    }
    // Runs before the ownership reason is added, because weighClone may replace the whole list of
    // reasons.
    if (weigh)
        weighClone(p, signals);
    p.confidence = Confidence::Offen;
    p.foreign = true;
    p.reasons << (signals.isFork ? QStringLiteral("Fork — your decision")
                                 : QStringLiteral("Someone else’s repo — your decision"));
    p.rule += QStringLiteral("+fremd");
    return p;
}

// The review date is not tested here, so that stays with the caller. Anything that leaves "nothing
// happened" unproven returns the proposal unchanged: an unreadable decision date, an old or
// missing scan, a later commit or session, uncommitted changes or stashes.
Proposal reviewDuePark(const Proposal& proposal, const PortfolioDecision& decision,
                       const std::optional<QDateTime>& lastCommit, const std::optional<QDateTime>& gitScannedAt,
                       const std::optional<QDateTime>& lastSession, const Signals& signals, const QDateTime& now)
{
    const auto decided = PortfolioDecision::date(decision.decidedAt);
    if (!decided)
        return proposal;
    if (!gitScannedAt || gitScannedAt->secsTo(now) > recentSeconds)
        return proposal;
    if ((lastCommit && *lastCommit > *decided) || (lastSession && *lastSession > *decided))
        return proposal;
    if (signals.localWork && (signals.localWork->uncommitted > 0 || signals.localWork->stashes > 0))
        return proposal;
    const qint64 days = std::max<qint64>(0, wholeDays(*decided, now));
    Proposal expired{
        Verdict::Stopp,
        Confidence::Wahrscheinlich,
        {QStringLiteral("Parked for ") + QString::number(days) + QStringLiteral(" days, nothing happened")},
        std::nullopt,
        QStringLiteral("park-expired"),
        false};
    // The expired stop replaces the earlier proposal, so the ownership rule has to be applied to
    // it afresh.
    if (signals.isFork || signals.origin == RepoOrigin::Foreign)
        return capForeign(expired, signals);
    return expired;
}

QHash<QString, Verdict> effectiveVerdicts(const std::vector<MergeRow>& rows)
{
    QHash<QString, Verdict> effective;
    effective.reserve(qsizetype(rows.size()));
    for (const MergeRow& row : rows) {
        const QString key = row.name.toLower();
        // Duplicate names that differ only in case share a key, and the first row wins.
        if (!effective.contains(key))
            effective.insert(key, row.decision ? row.decision->verdict : row.proposal.verdict);
    }
    return effective;
}

// A target with no row in the map leaves the merge standing. If A merges into B and B into C, A is
// withdrawn because B is going away, while B keeps its merge as long as C stays.
Proposal resolveMergeTarget(Proposal p, const QHash<QString, Verdict>& effective)
{
    if (p.verdict != Verdict::Merge || !p.mergeInto)
        return p;
    const auto found = effective.constFind(p.mergeInto->toLower());
    if (found != effective.cend() && (*found == Verdict::Stopp || *found == Verdict::Merge)) {
        // Copied before the reset, since the reason still needs the name.
        const QString target = *p.mergeInto;
        p.verdict = p.foreign ? Verdict::Park : Verdict::Stopp;
        p.mergeInto.reset();
        p.reasons << target + QStringLiteral(" is itself ")
                + (*found == Verdict::Stopp ? QStringLiteral("being stopped") : QStringLiteral("being merged"));
        p.rule += QStringLiteral("+target-gone");
    }
    return p;
}

std::vector<Proposal> resolveMergeTargets(const std::vector<MergeRow>& rows)
{
    // Taken from the proposals as they came in, so the outcome does not depend on row order: two
    // projects that merge into each other are both withdrawn.
    const QHash<QString, Verdict> effective = effectiveVerdicts(rows);
    std::vector<Proposal> result;
    result.reserve(rows.size());
    for (const MergeRow& row : rows)
        result.push_back(resolveMergeTarget(row.proposal, effective));
    return result;
}

// Unknown open work changes nothing, so "Nobody waiting on GitHub" appears only when the data was
// there. Waiting work or a star keeps the stop but opens its confidence.
Proposal weighOpenWork(const Proposal& proposal, const std::optional<RepoOpenWork>& openWork)
{
    if (proposal.verdict != Verdict::Stopp || !openWork)
        return proposal;
    Proposal p = proposal;
    if (openWork->somethingWaits() || openWork->stars != 0) {
        p.reasons << openWork->summary();
        // A foreign proposal already carries "your decision" from capForeign, so only the user's
        // own gets it here.
        if (!p.foreign && !p.reasons.isEmpty())
            p.reasons.last() += QStringLiteral(" — your decision");
        p.confidence = Confidence::Offen;
        p.rule += QStringLiteral("+open-work");
    } else if (!p.foreign) {
        p.reasons << QStringLiteral("Nobody waiting on GitHub");
    }
    return p;
}

bool clearContinue(const ContinueRow& row)
{
    return !row.decision && row.proposal.verdict == Verdict::Weiter && row.proposal.confidence == Confidence::Klar;
}

// Continues already decided use up the limit first. With a limit of 7, 5 decided and 4 clear
// candidates, 2 places are free and the last 2 candidates lose their clear confidence.
std::vector<Proposal> capClearContinue(const std::vector<ContinueRow>& rows, qint64 limit)
{
    qint64 decidedContinue = 0;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ContinueRow& row = rows[i];
        if (row.decision && row.decision->verdict == Verdict::Weiter)
            ++decidedContinue;
        if (clearContinue(row))
            candidates.push_back(i);
    }
    // Held at 0, because a negative count would become a huge size_t below and no candidate would
    // be capped.
    const qint64 free = std::max<qint64>(0, limit - decidedContinue);
    // Favorites come first, then the least stale, with an unknown age last; ties keep row order.
    // Only indexes are sorted, so the result stays in the order of the rows.
    std::stable_sort(candidates.begin(), candidates.end(), [&rows](size_t a, size_t b) {
        const bool favoriteA = rows[a].proposal.ruleStartsWith(QLatin1String("favorite"));
        const bool favoriteB = rows[b].proposal.ruleStartsWith(QLatin1String("favorite"));
        if (favoriteA != favoriteB)
            return favoriteA;
        constexpr qint64 absent = std::numeric_limits<qint64>::max();
        return rows[a].staleDays.value_or(absent) < rows[b].staleDays.value_or(absent);
    });
    std::vector<Proposal> result;
    result.reserve(rows.size());
    for (const ContinueRow& row : rows)
        result.push_back(row.proposal);
    for (size_t k = size_t(free); k < candidates.size(); ++k)
        result[candidates[k]] = overLimit(std::move(result[candidates[k]]), limit);
    return result;
}

Proposal overLimit(Proposal p, qint64 limit)
{
    p.reasons << QStringLiteral("More clear candidates than your limit of ") + QString::number(limit);
    // With this confidence clearContinue no longer accepts the row.
    p.confidence = Confidence::Wahrscheinlich;
    p.rule += QStringLiteral("+over-limit");
    return p;
}

} // namespace tavrin::SteeringEngine
