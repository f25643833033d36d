/*
 * Groups callouts by their key in a single pass and folds the copies of a group into one survivor.
 * `finds` keeps the records as they came in and decides who wins, while `merged` collects at the
 * same positions what the winners take over. The outcome names what to keep, rewrite and delete;
 * writing it to the database is left to the caller.
 */
#include "Tavrin/Callouts/CalloutDedupe.h"

#include <QHash>

namespace tavrin::calloutDedupe {

namespace {

// Whether `challenger` replaces `survivor` as its group's survivor.
bool wins(const Find& challenger, const Find& survivor)
{
    const bool challengerTitled = challenger.title.has_value();
    if (challengerTitled != survivor.title.has_value())
        return challengerTitled;
    // Strictly earlier: on equal capture times the survivor stays, and since the list is walked
    // from the front, that is the one listed first.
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
    // The place is one decision: a project or area comes with who made it.
    if (!survivor.project && !survivor.area && (copy.project || copy.area)) {
        survivor.project = copy.project;
        survivor.area = copy.area;
        survivor.assignedBy = copy.assignedBy;
    }
    // A value the survivor already has stays, even when the copy holds a different one.
    const auto fill = [](auto& mine, const auto& theirs) {
        if (!mine && theirs)
            mine = theirs;
    };
    fill(survivor.type, copy.type);
    fill(survivor.title, copy.title);
    fill(survivor.text, copy.text);
    fill(survivor.summary, copy.summary);
    fill(survivor.whatFor, copy.whatFor);
    fill(survivor.answer, copy.answer);
    fill(survivor.place, copy.place);
    fill(survivor.photoPath, copy.photoPath);
    fill(survivor.takenBy, copy.takenBy);
    fill(survivor.reviewAt, copy.reviewAt);
    fill(survivor.embedding, copy.embedding);
    if (survivor.related.empty())
        survivor.related = copy.related;
    // Closing passes one way: an open survivor takes a closed copy's status, but a closed survivor
    // is not opened by an open copy.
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
        // Callouts of only white space are not copies of one another; they stay in the list
        // untouched.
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
        // Merging from `merged` passes gains along a chain. Take A untitled, then B titled, then C
        // titled and captured before B, all with one text: B takes over A, then C takes over B
        // together with what came from A. A and B end in `removeIds`.
        Find taken = mergedInto(merged[winner], merged[loser]);
        if (!(taken == merged[winner]))
            outcome.mergedIds.insert(taken.id);
        merged[winner] = std::move(taken);
        outcome.removeIds.insert(finds[loser].id);
        // The loser may have won an earlier round and been marked for writing; its row is going
        // away, so the mark goes too.
        outcome.mergedIds.remove(finds[loser].id);
        if (challengerWins)
            survivorOf[groupKey] = index;
    }
    for (const Find& find : merged)
        if (!outcome.removeIds.contains(find.id))
            outcome.kept.push_back(find);
    return outcome;
}

} // namespace tavrin::calloutDedupe
