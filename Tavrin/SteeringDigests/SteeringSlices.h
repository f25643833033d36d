#pragma once

// The cuts of the steering rows that the views, the bar and the bulk operations work on. All
// pure: each reads the rows and the time it is given and keeps the input order unless it says
// otherwise.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringTallies.h"
#include "Tavrin/Store/SteeringFilter.h"

#include <QDateTime>
#include <QSet>
#include <QUuid>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

// Pending proposals grouped by verdict, for a bulk acceptance; identified by the verdict's text.
struct ProposalStack {
    PortfolioDecision::Verdict verdict = PortfolioDecision::Verdict::Stopp;
    std::vector<SteeringItem> items;
};

// Rows to archive (or move to the Trash); every request is new, so the same rows twice open
// the sheet twice.
struct ArchiveRequest {
    QUuid id;
    std::vector<SteeringItem> items;
    explicit ArchiveRequest(std::vector<SteeringItem> rows);
};

namespace SteeringSlices {

using Rows = std::vector<SteeringItem>;
using Verdict = PortfolioDecision::Verdict;

// Undecided, not legacy-decided rows of that effective confidence; "unscanned" rules last, then
// by gem score descending (absent as 0), stable.
Rows pending(SteeringEngine::Confidence confidence, const Rows& rows, const QDateTime& now);
// The same rows as pointers into `rows`, for readers that count or look and keep nothing.
std::vector<const SteeringItem*> pendingRefs(SteeringEngine::Confidence confidence, const Rows& rows,
                                             const QDateTime& now);
// How many rows pending() holds, without putting them in order.
qsizetype pendingCount(SteeringEngine::Confidence confidence, const Rows& rows, const QDateTime& now);
// How many of them propose `verdict`, likewise.
qsizetype pendingCount(SteeringEngine::Confidence confidence, PortfolioDecision::Verdict verdict, const Rows& rows,
                       const QDateTime& now);
// Today's short list: due parks, then own fresh open questions, then forks' and foreign ones.
// Taken from `kept` where those hold for the rows at `now`, else from a pass over every row.
Rows dailyQueue(const Rows& rows, qsizetype limit, const QDateTime& now, const SteeringTallies* kept = nullptr);
Rows decided(const Rows& rows, const QDateTime& now);
qsizetype decidedCount(const Rows& rows, const QDateTime& now);
Rows active(const Rows& rows, const QDateTime& now);
// How many rows active() holds, from `kept` where those hold for the rows at `now`.
qsizetype activeCount(const Rows& rows, const QDateTime& now, const SteeringTallies* kept = nullptr);
// Not frozen, decided stop or merge; a fork or someone else's repository only by the user.
Rows readyToArchive(const Rows& rows);
qsizetype readyToArchiveCount(const Rows& rows);
// The same rows as readyToArchive(), pointing into `rows` rather than copied.
std::vector<const SteeringItem*> readyToArchiveRefs(const Rows& rows);
// Undecided rows still waiting for their git scan, the first `limit` of them in the rows' order.
Rows unscanned(const Rows& rows, const QDateTime& now, qsizetype limit = std::numeric_limits<qsizetype>::max());
// Stacks of clear and likely proposals in the order stop, park, merge; continue never stacks.
std::vector<ProposalStack> stacks(const Rows& rows, const QDateTime& now);
// The active rows idle the longest (no stale days last), the first `count`.
Rows oldestActive(const Rows& rows, qsizetype count, const QDateTime& now);
Rows tickedOpen(const Rows& rows, const QSet<QUuid>& ticked, bool includeForeign);
// Verdict counts of a batch's rows whose decision still counts, in verdict order, counts above 0.
std::vector<std::pair<Verdict, qsizetype>> bulkBalance(const Rows& rows, const std::vector<QUuid>& ids,
                                                       const QDateTime& now);
// Spreads the review dates of a batch of parks over up to four weeks; same length and order.
std::vector<PortfolioDecision> staggerReviews(std::vector<PortfolioDecision> decisions);

// The ids in a slice; none for the slice `None`.
std::optional<QSet<QUuid>> ids(SteeringFilter filter, const Rows& rows, const QDateTime& now);

} // namespace SteeringSlices

} // namespace tavrin
