/*
 * Decides which rows a verdict list or the project search shows, and sorts them. belongs() is the
 * single membership rule behind both verdictRows() and verdictCount(), so a list and its count
 * agree for the same time. Both kinds of list end in the same stable sort, by a leading key and
 * then by name.
 */
#include "Tavrin/SteeringDigests/VerdictRows.h"

#include "Tavrin/ReadModel/NameOrder.h"

#include <algorithm>

namespace tavrin::VerdictRows {

namespace {

using Verdict = PortfolioDecision::Verdict;

bool decidedAs(const SteeringItem& row, std::initializer_list<Verdict> verdicts)
{
    return row.decision && std::find(verdicts.begin(), verdicts.end(), row.decision->verdict) != verdicts.end();
}

// A stable sort by a leading key (true first) and then by name.
template <typename Key>
void sortBy(Rows& rows, Key key)
{
    // The smaller key comes first, so callers give 0 to the rows they want on top. Keys are
    // computed anew at each comparison and must not change during the sort, or the order would
    // contradict itself.
    std::stable_sort(rows.begin(), rows.end(), [&](const SteeringItem& a, const SteeringItem& b) {
        const auto ka = key(a), kb = key(b);
        if (ka != kb)
            return ka < kb;
        return nameOrder::before(a.name, b.name);
    });
}

bool steeringTextsContain(const SteeringItem& row, const QString& query)
{
    return row.matches(query);
}

bool wordsMatch(const SteeringItem& row, const QStringList& words, const QHash<QString, ProjectSearch::Doc>& docs)
{
    const auto doc = docs.constFind(row.path);
    if (doc != docs.cend())
        return doc->matches(words);
    // A row without a search document is matched on a text made up here, normalized first because
    // fromNormalized() takes it as it is.
    const QString fallback = ProjectSearch::normalize(row.name + u' ' + row.path + u' '
                                                      + row.vision.value_or(QString()));
    return ProjectSearch::Doc::fromNormalized(fallback).matches(words);
}

} // namespace

void sortByName(Rows& rows)
{
    sortBy(rows, [](const SteeringItem&) { return 0; });
}

// The verdict lists look at the stored decision without asking whether it still counts at `now`;
// only the undecided list asks that. A row whose stored decision no longer counts can thus be on
// two lists. Frozen rows drop out of continue and park but stay under stop.
bool belongs(const SteeringItem& row, MainList list, const QDateTime& now)
{
    switch (list) {
    case MainList::Weiter:
        return decidedAs(row, {Verdict::Weiter}) && !row.frozen;
    case MainList::Park:
        return decidedAs(row, {Verdict::Park}) && !row.frozen;
    case MainList::Stopp:
        return decidedAs(row, {Verdict::Stopp, Verdict::Merge});
    case MainList::Unentschieden:
        return !row.hasDecision(now) && !row.legacyDecided;
    default:
        return false;
    }
}

qsizetype verdictCount(const Rows& rows, MainList list, const QDateTime& now)
{
    return std::count_if(rows.begin(), rows.end(), [&](const SteeringItem& row) { return belongs(row, list, now); });
}

Rows verdictRows(const Rows& rows, MainList list, const QDateTime& now)
{
    Rows kept;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept),
                 [&](const SteeringItem& row) { return belongs(row, list, now); });
    switch (list) {
    case MainList::Weiter:
        sortBy(kept, [&](const SteeringItem& row) { return row.inProgress(now) ? 0 : 1; });
        break;
    case MainList::Park:
        sortBy(kept, [&](const SteeringItem& row) { return row.reviewDue(now) ? 0 : 1; });
        break;
    case MainList::Unentschieden:
        // Sorts by the numeric value of the proposed confidence, not the effective one, so
        // reordering that enum's values reorders this list.
        sortBy(kept, [](const SteeringItem& row) { return int(row.proposal.confidence); });
        break;
    default:
        sortByName(kept);
        break;
    }
    return kept;
}

Rows allProjectRows(const Rows& rows, const QString& search, const QHash<QString, ProjectSearch::Doc>& docs)
{
    const QString query = search.trimmed();
    Rows kept;
    if (query.isEmpty()) {
        kept = rows;
    } else {
        const QStringList words = ProjectSearch::words(query);
        // One match is enough: the whole query in the steering texts, or its words in the search
        // document. A query that yields no words keeps every row, since there is nothing to
        // compare.
        for (const SteeringItem& row : rows)
            if (steeringTextsContain(row, query) || words.isEmpty() || wordsMatch(row, words, docs))
                kept.push_back(row);
    }
    sortByName(kept);
    return kept;
}

} // namespace tavrin::VerdictRows
