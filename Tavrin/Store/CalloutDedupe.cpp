/*
 * Finds callouts with the same text and folds each group into one survivor. dedupe() walks the
 * list once, picks the survivor by wins() and lets mergedInto() fill its gaps from the loser. It
 * only reports which records to keep, which were changed and which to remove; the input stays
 * untouched.
 */
#include "Tavrin/Store/CalloutDedupe.h"

#include <QHash>

namespace tavrin::calloutDedupe {

namespace {

// Whether `challenger` replaces `survivor` as its group's survivor.
bool wins(const Find& challenger, const Find& survivor)
{
    const bool challengerTitled = challenger.title.has_value();
    if (challengerTitled != survivor.title.has_value())
        return challengerTitled;
    // On equal times the present survivor stays, so the earlier one in the list wins.
    return challenger.capturedAt < survivor.capturedAt;
}

} // namespace

QString key(const Find& find)
{
    return key(find.rawValue);
}

QString key(const QString& rawValue)
{
    // Canonically equivalent texts are one key.
    return rawValue.trimmed().normalized(QString::NormalizationForm_C);
}

Find mergedInto(Find survivor, const Find& copy)
{
    // Project, area and their origin move together, and only if the survivor has neither. One with
    // just an area keeps it and takes no project from the copy.
    if (!survivor.project && !survivor.area && (copy.project || copy.area)) {
        survivor.project = copy.project;
        survivor.area = copy.area;
        survivor.assignedBy = copy.assignedBy;
    }
    if (!survivor.answer && copy.answer)
        survivor.answer = copy.answer;
    if (!survivor.isClosed() && copy.isClosed())
        survivor.status = copy.status;
    return survivor;
}

Outcome dedupe(const std::vector<Find>& finds)
{
    Outcome outcome;
    QHash<QString, size_t> survivorOf; // key → position in `finds`
    std::vector<Find> merged = finds;
    for (size_t index = 0; index < finds.size(); ++index) {
        const QString groupKey = key(finds[index]);
        // Callouts with blank text are never treated as copies of each other; all of them are
        // kept.
        if (groupKey.isEmpty())
            continue;
        const auto known = survivorOf.constFind(groupKey);
        if (known == survivorOf.constEnd()) {
            survivorOf.insert(groupKey, index);
            continue;
        }
        const size_t survivor = *known;
        // The decision looks at the records as they came in, never at what was merged.
        const bool challengerWins = wins(finds[index], finds[survivor]);
        const size_t winner = challengerWins ? index : survivor;
        const size_t loser = challengerWins ? survivor : index;
        // Merges the already merged records, so gains carry over: if B replaced A and C now
        // replaces B, C can still receive A's answer.
        Find taken = mergedInto(merged[winner], merged[loser]);
        if (!(taken == merged[winner]))
            outcome.mergedIds.insert(taken.id);
        merged[winner] = std::move(taken);
        outcome.removeIds.insert(finds[loser].id);
        // The loser may have gained something in an earlier round; as it is to be removed, it no
        // longer counts as merged.
        outcome.mergedIds.remove(finds[loser].id);
        if (challengerWins)
            survivorOf[groupKey] = index;
    }
    // Keeps the input order. Ids must be unique, since a shared one would drop the survivor along
    // with its copy.
    for (const Find& find : merged)
        if (!outcome.removeIds.contains(find.id))
            outcome.kept.push_back(find);
    return outcome;
}

} // namespace tavrin::calloutDedupe
