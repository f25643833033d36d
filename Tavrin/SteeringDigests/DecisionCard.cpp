/*
 * Sums up the pending and decided projects for the decision card: totals per confidence, and one
 * row per verdict with its count and commonest reason. make() takes the numbers from kept tallies
 * when they hold for these items and this time, and otherwise counts the items itself. Both paths
 * visit the verdicts in the same order and end in sortRows, so that the card looks alike either
 * way.
 */
#include "Tavrin/SteeringDigests/DecisionCard.h"

#include "Tavrin/SteeringDigests/SteeringSlices.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <map>

namespace tavrin {

namespace {

using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

// The rule behind most of the rows; on a tie the one met first.
using Refs = std::vector<const SteeringItem*>;

// A rule takes the lead only by exceeding the best count so far, so among equals the one that
// reached that count first wins: the rules a, b, b, a give b. Without rows the result is an empty
// string.
QString commonestRule(const Refs& rows)
{
    QHash<QString, qsizetype> counts;
    QString best;
    qsizetype bestCount = 0;
    for (const SteeringItem* row : rows) {
        const qsizetype count = ++counts[row->proposal.rule];
        if (count > bestCount) {
            best = row->proposal.rule;
            bestCount = count;
        }
    }
    return best;
}

// The card is made again at every decision: it looks at the rows where they stand.
constexpr std::array verdicts{Verdict::Weiter, Verdict::Park, Verdict::Stopp, Verdict::Merge};

// Adds one row for each verdict that has pending items. Empty groups are skipped, so a row's count
// is at least 1.
void addRows(std::vector<DecisionCard::Row>& rows, Confidence confidence, const Refs& pending)
{
    for (Verdict verdict : verdicts) {
        Refs group;
        std::copy_if(pending.begin(), pending.end(), std::back_inserter(group),
                     [verdict](const SteeringItem* row) { return row->proposal.verdict == verdict; });
        if (!group.empty())
            rows.push_back(
                {verdict, confidence, qsizetype(group.size()), DecisionCard::ruleReason(commonestRule(group))});
    }
}

// Clear before likely, then the larger count first.
void sortRows(std::vector<DecisionCard::Row>& rows)
{
    // Relies on Klar coming before Wahrscheinlich in the enum. Clear Park 2, clear Stopp 5 and
    // likely Weiter 9 become Stopp 5, Park 2, Weiter 9. The sort is stable, so equal counts keep
    // the order of `verdicts`.
    std::stable_sort(rows.begin(), rows.end(), [](const DecisionCard::Row& a, const DecisionCard::Row& b) {
        if (a.confidence != b.confidence)
            return a.confidence < b.confidence;
        return a.count > b.count;
    });
}

DecisionCard fromTallies(const SteeringTallies& kept)
{
    DecisionCard card;
    card.clear = kept.pending(Confidence::Klar);
    card.likely = kept.pending(Confidence::Wahrscheinlich);
    card.open = kept.pending(Confidence::Offen);
    card.decided = kept.decided();
    card.readyToArchive = kept.readyToArchive();
    // Open projects are counted in card.open but get no rows, here as in make().
    for (Confidence confidence : {Confidence::Klar, Confidence::Wahrscheinlich})
        for (Verdict verdict : verdicts) {
            const SteeringTallies::Group group = kept.group(confidence, verdict);
            if (group.count > 0)
                card.rows.push_back({verdict, confidence, group.count, DecisionCard::ruleReason(group.rule)});
        }
    sortRows(card.rows);
    return card;
}

} // namespace

DecisionCard DecisionCard::make(const std::vector<SteeringItem>& items, const QDateTime& now,
                                const SteeringTallies* kept)
{
    // Tallies taken for other items or another time would show wrong numbers, so holdFor must
    // agree before they are used.
    if (kept && kept->holdFor(items, now))
        return fromTallies(*kept);
    DecisionCard card;
    const Refs clear = SteeringSlices::pendingRefs(Confidence::Klar, items, now);
    const Refs likely = SteeringSlices::pendingRefs(Confidence::Wahrscheinlich, items, now);
    card.clear = qsizetype(clear.size());
    card.likely = qsizetype(likely.size());
    // Only the number is needed for the open ones, so no list of them is collected.
    card.open = SteeringSlices::pendingCount(Confidence::Offen, items, now);
    card.decided = SteeringSlices::decidedCount(items, now);
    card.readyToArchive = SteeringSlices::readyToArchiveCount(items);
    addRows(card.rows, Confidence::Klar, clear);
    addRows(card.rows, Confidence::Wahrscheinlich, likely);
    sortRows(card.rows);
    return card;
}

QString DecisionCard::ruleReason(const QString& rule)
{
    // Built on the first call and kept. The keys must match the proposals' rule names exactly.
    static const std::map<QString, QString> reasons{
        {QStringLiteral("active"), QStringLiteral("worked on recently")},
        {QStringLiteral("recent"), QStringLiteral("worked on recently")},
        {QStringLiteral("favorite"), QStringLiteral("marked by you")},
        {QStringLiteral("empty"), QStringLiteral("little substance")},
        {QStringLiteral("cold-weak"), QStringLiteral("cold and weak")},
        {QStringLiteral("strong-dormant"), QStringLiteral("strong idea, dormant")},
        {QStringLiteral("obsolete"), QStringLiteral("idea obsolete")},
        {QStringLiteral("duplicate"), QStringLiteral("second attempt")},
        {QStringLiteral("resonance-merge"), QStringLiteral("belongs together")},
    };
    const auto found = reasons.find(rule);
    // An unknown rule gives an empty reason, and the row stays on the card without one.
    return found == reasons.end() ? QString() : found->second;
}

} // namespace tavrin
