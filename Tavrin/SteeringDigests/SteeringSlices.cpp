/*
 * Cuts the steering rows into slices, counts them, and puts some of them in order. Small
 * predicates decide which rows belong, and a slice's list and its count share the same predicate,
 * so the two agree for the same rows and time. pending() copies what pendingRefs() finds, and
 * ids() reduces the lists to their ids. Nothing is stored between calls and the given rows stay
 * unchanged. The pointers from pendingRefs() and readyToArchiveRefs() lead into the caller's
 * vector, so they hold only until it is changed or destroyed.
 */
#include "Tavrin/SteeringDigests/SteeringSlices.h"

#include <algorithm>
#include <array>

namespace tavrin {

ArchiveRequest::ArchiveRequest(std::vector<SteeringItem> rows) : id(QUuid::createUuid()), items(std::move(rows))
{
}

namespace SteeringSlices {

namespace {

using SteeringEngine::Confidence;

template <typename Keep>
Rows filtered(const Rows& rows, Keep keep)
{
    Rows kept;
    for (const SteeringItem& row : rows)
        if (keep(row))
            kept.push_back(row);
    return kept;
}

bool undecided(const SteeringItem& row, const QDateTime& now)
{
    return !row.hasDecision(now);
}

bool isUnscannedRule(const SteeringItem& row)
{
    return row.unscannedRule();
}

bool isPending(const SteeringItem& row, Confidence confidence, const QDateTime& now)
{
    return row.awaitsDecision(now) && row.effectiveConfidence(now) == confidence;
}

// The undecided() test has to come first: the decision is dereferenced right after it, which
// relies on hasDecision() being true only for a row that holds one.
bool isActive(const SteeringItem& row, const QDateTime& now)
{
    return !undecided(row, now) && row.decision->verdict == Verdict::Weiter;
}

bool isReadyToArchive(const SteeringItem& row)
{
    return row.readyToArchive();
}

} // namespace

std::vector<const SteeringItem*> pendingRefs(Confidence confidence, const Rows& rows, const QDateTime& now)
{
    // Each row's rule and score read once, not at every comparison of the sort.
    struct Entry {
        bool unscanned;
        qint64 gem;
        const SteeringItem* row;
    };
    std::vector<Entry> entries;
    for (const SteeringItem& row : rows)
        if (isPending(row, confidence, now))
            entries.push_back({isUnscannedRule(row), row.gemScore.value_or(0), &row});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // If the flags differ, `a` goes first exactly when `b` is the unscanned one, whatever the
        // scores. Rows with score 5, no score, and an unscanned 9 end up in that order, the
        // missing score counting as 0.
        if (a.unscanned != b.unscanned)
            return b.unscanned;
        return a.gem > b.gem;
    });
    std::vector<const SteeringItem*> kept;
    kept.reserve(entries.size());
    for (const Entry& entry : entries)
        kept.push_back(entry.row);
    return kept;
}

qsizetype pendingCount(Confidence confidence, const Rows& rows, const QDateTime& now)
{
    return std::count_if(rows.begin(), rows.end(),
                         [&](const SteeringItem& row) { return isPending(row, confidence, now); });
}

qsizetype pendingCount(Confidence confidence, PortfolioDecision::Verdict verdict, const Rows& rows,
                       const QDateTime& now)
{
    // Compares the verdict as proposed but the confidence as effective at `now`, the same
    // confidence pending() selects by.
    return std::count_if(rows.begin(), rows.end(), [&](const SteeringItem& row) {
        return row.proposal.verdict == verdict && isPending(row, confidence, now);
    });
}

Rows pending(Confidence confidence, const Rows& rows, const QDateTime& now)
{
    Rows kept;
    for (const SteeringItem* row : pendingRefs(confidence, rows, now))
        kept.push_back(*row);
    return kept;
}

// The same rows as pending(Offen) split into due parks, own and others' rows, but only the
// first `limit` are put in order: the queue is short, the list of projects long.
Rows dailyQueue(const Rows& rows, qsizetype limit, const QDateTime& now, const SteeringTallies* kept)
{
    // The tallies return positions rather than rows. Those may index `rows` only after holdFor()
    // has accepted these very rows at this time.
    if (kept && kept->holdFor(rows, now)) {
        Rows queue;
        for (size_t at : kept->dailyQueue(limit))
            queue.push_back(rows[at]);
        return queue;
    }
    struct Entry {
        qint64 gem;
        size_t at;
    };
    std::array<std::vector<Entry>, 3> groups; // due parks, own, others
    // dailyPart() names the group, or nothing for a row outside the queue. Its value is used as an
    // index unchecked, so it has to stay below the three groups here.
    for (size_t at = 0; at < rows.size(); ++at)
        if (const std::optional<size_t> group = SteeringTallies::dailyPart(rows[at], now))
            groups[*group].push_back({rows[at].gemScore.value_or(0), at});
    // Higher gem scores first, and in the rows' order among equal ones, as pending() sorts.
    const auto before = [](const Entry& a, const Entry& b) { return a.gem != b.gem ? a.gem > b.gem : a.at < b.at; };
    Rows queue;
    for (std::vector<Entry>& group : groups) {
        // Each group gets only the places the earlier ones left. With a limit of 5 and groups of
        // 2, 4 and 3 rows, the takes are 2, 3 and 0. The inner maximum turns a negative limit into
        // 0, so `take` is never negative and never beyond the group's end.
        const auto take = std::min<qsizetype>(std::max<qsizetype>(0, limit - qsizetype(queue.size())),
                                              qsizetype(group.size()));
        // Only the first `take` entries end up sorted, and a partial sort isn't stable, which is
        // why `before` breaks ties by position.
        std::partial_sort(group.begin(), group.begin() + take, group.end(), before);
        for (qsizetype i = 0; i < take; ++i)
            queue.push_back(rows[group[size_t(i)].at]);
    }
    return queue;
}

// Goes by hasDecision() alone. A row that is only marked legacyDecided is therefore not listed
// here, and unscanned() and stacks() leave it out as well.
Rows decided(const Rows& rows, const QDateTime& now)
{
    return filtered(rows, [&](const SteeringItem& row) { return !undecided(row, now); });
}

Rows active(const Rows& rows, const QDateTime& now)
{
    return filtered(rows, [&](const SteeringItem& row) { return isActive(row, now); });
}

qsizetype activeCount(const Rows& rows, const QDateTime& now, const SteeringTallies* kept)
{
    if (kept && kept->holdFor(rows, now))
        return kept->active();
    return std::ranges::count_if(rows, [&](const SteeringItem& row) { return isActive(row, now); });
}

qsizetype decidedCount(const Rows& rows, const QDateTime& now)
{
    return std::ranges::count_if(rows, [&](const SteeringItem& row) { return !undecided(row, now); });
}

Rows readyToArchive(const Rows& rows)
{
    return filtered(rows, isReadyToArchive);
}

qsizetype readyToArchiveCount(const Rows& rows)
{
    return std::ranges::count_if(rows, isReadyToArchive);
}

std::vector<const SteeringItem*> readyToArchiveRefs(const Rows& rows)
{
    std::vector<const SteeringItem*> refs;
    for (const SteeringItem& row : rows)
        if (isReadyToArchive(row))
            refs.push_back(&row);
    return refs;
}

Rows unscanned(const Rows& rows, const QDateTime& now, qsizetype limit)
{
    Rows kept;
    for (const SteeringItem& row : rows) {
        // Tested before a row is added, so a limit of 0 or less gives an empty list, and the pass
        // ends as soon as the list is full.
        if (qsizetype(kept.size()) >= limit)
            break;
        if (undecided(row, now) && !row.legacyDecided && isUnscannedRule(row))
            kept.push_back(row);
    }
    return kept;
}

std::vector<ProposalStack> stacks(const Rows& rows, const QDateTime& now)
{
    std::vector<ProposalStack> result;
    // This order is the order of the stacks in the result. Verdicts without a matching row get no
    // stack, so callers never see an empty one.
    for (Verdict verdict : {Verdict::Stopp, Verdict::Park, Verdict::Merge}) {
        ProposalStack stack{verdict, filtered(rows, [&](const SteeringItem& row) {
                                return undecided(row, now) && !row.legacyDecided
                                    && row.effectiveConfidence(now) != Confidence::Offen
                                    && row.proposal.verdict == verdict;
                            })};
        if (!stack.items.empty())
            result.push_back(std::move(stack));
    }
    return result;
}

Rows oldestActive(const Rows& rows, qsizetype count, const QDateTime& now)
{
    // Also guards the resize below: a negative count would pass the size comparison and turn into
    // a huge size there.
    if (count < 1)
        return {};
    Rows kept = active(rows, now);
    std::stable_sort(kept.begin(), kept.end(), [](const SteeringItem& a, const SteeringItem& b) {
        // A missing value counts as -1 and so falls behind a row with 0 stale days. Equal values
        // keep the rows' order because the sort is stable.
        return a.staleDays.value_or(-1) > b.staleDays.value_or(-1);
    });
    if (qsizetype(kept.size()) > count)
        kept.resize(size_t(count));
    return kept;
}

// With `includeForeign` false, a row that is not the user's own is dropped even if it is ticked.
// Ticked ids without a row are ignored.
Rows tickedOpen(const Rows& rows, const QSet<QUuid>& ticked, bool includeForeign)
{
    return filtered(
        rows, [&](const SteeringItem& row) { return ticked.contains(row.id) && (includeForeign || !row.notYours()); });
}

std::vector<std::pair<Verdict, qsizetype>> bulkBalance(const Rows& rows, const std::vector<QUuid>& ids,
                                                       const QDateTime& now)
{
    // As a set, an id given twice counts its row once, and an id without a row adds nothing.
    // hasDecision() is asked before the decision is dereferenced, as in isActive().
    const QSet<QUuid> wanted(ids.begin(), ids.end());
    std::vector<std::pair<Verdict, qsizetype>> balance;
    for (Verdict verdict : {Verdict::Weiter, Verdict::Park, Verdict::Stopp, Verdict::Merge}) {
        const auto count = std::count_if(rows.begin(), rows.end(), [&](const SteeringItem& row) {
            return wanted.contains(row.id) && row.hasDecision(now) && row.decision->verdict == verdict;
        });
        if (count > 0)
            balance.emplace_back(verdict, qsizetype(count));
    }
    return balance;
}

// Only parks with a readable review date take part; other decisions pass through untouched. The
// position kept with each date lets the new date go back into the same decision, so the order of
// the batch stays as it was.
std::vector<PortfolioDecision> staggerReviews(std::vector<PortfolioDecision> decisions)
{
    std::vector<std::pair<size_t, QDateTime>> staggered;
    for (size_t i = 0; i < decisions.size(); ++i) {
        const PortfolioDecision& d = decisions[i];
        if (d.verdict != Verdict::Park || !d.reviewAt)
            continue;
        if (const auto review = PortfolioDecision::date(*d.reviewAt))
            staggered.emplace_back(i, *review);
    }
    const qint64 n = qint64(staggered.size());
    if (n < 2)
        return decisions;
    // Up to 41 parks share 14 days. From 42 on, where a third is 14 too, the span grows with the
    // batch at about three a day, until it stops at 28 days from 84 parks.
    const qint64 spread = n <= 41 ? 14 : std::min<qint64>(n / 3, 28);
    for (qint64 j = 0; j < n; ++j) {
        const auto& [index, review] = staggered[size_t(j)];
        // The division comes before the factor 86400, so each shift is a whole number of days.
        // With 10 parks and a spread of 14, the shifts start 0, 1, 2, 4 and end at 126 / 10 = 12.
        // The first park keeps its day, and the last shift stays below the spread.
        decisions[index].reviewAt = PortfolioDecision::iso(review.addSecs((j * spread) / n * 86400));
    }
    return decisions;
}

std::optional<QSet<QUuid>> ids(SteeringFilter filter, const Rows& rows, const QDateTime& now)
{
    Rows chosen;
    switch (filter) {
    case SteeringFilter::None:
        // No value means that no filter is set, unlike an empty set, which means that the filter
        // matches no row.
        return std::nullopt;
    case SteeringFilter::Klar:
        chosen = pending(Confidence::Klar, rows, now);
        break;
    case SteeringFilter::Wahrscheinlich:
        chosen = pending(Confidence::Wahrscheinlich, rows, now);
        break;
    case SteeringFilter::Offen:
        chosen = pending(Confidence::Offen, rows, now);
        break;
    case SteeringFilter::Entschieden:
        chosen = decided(rows, now);
        break;
    case SteeringFilter::Aktiv:
        chosen = active(rows, now);
        break;
    case SteeringFilter::Archivieren:
        chosen = readyToArchive(rows);
        break;
    }
    QSet<QUuid> result;
    for (const SteeringItem& row : chosen)
        result.insert(row.id);
    return result;
}

} // namespace SteeringSlices

} // namespace tavrin
