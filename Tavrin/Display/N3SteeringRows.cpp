/*
 * Picks the keypad's project entries from the steering rows, reducing each chosen row to its name
 * and id. Both functions depend only on their arguments, so the same rows and moment give the same
 * keys.
 */
#include "Tavrin/Display/N3SteeringRows.h"

#include <algorithm>

namespace tavrin::n3SteeringRows {

std::vector<N3Facts::Entry> focus(const std::vector<SteeringItem>& rows, const QDateTime& now)
{
    // Pointers into rows, so sorting moves no items; rows outlives them.
    std::vector<const SteeringItem*> going;
    for (const SteeringItem& row : rows)
        if (row.inProgress(now))
            going.push_back(&row);
    std::stable_sort(going.begin(), going.end(), [](const SteeringItem* a, const SteeringItem* b) {
        // A missing start becomes an empty string, which sorts before every recorded one. The
        // starts are compared as text.
        const QString since = a->inProgressSince.value_or(QString());
        const QString other = b->inProgressSince.value_or(QString());
        if (since != other)
            return since < other;
        return a->name.toLower() < b->name.toLower();
    });
    std::vector<N3Facts::Entry> entries;
    for (const SteeringItem* row : going) {
        if (entries.size() == 3)
            break;
        entries.push_back({row->name, row->id});
    }
    return entries;
}

std::vector<N3Facts::Entry> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now)
{
    std::vector<N3Facts::Entry> entries;
    for (const SteeringItem& row : rows) {
        if (row.legacyDecided)
            continue;
        // Frozen bars only a due review; an undecided row counts even when frozen.
        if (!row.decision || (!row.frozen && row.reviewDue(now)))
            entries.push_back({row.name, row.id});
    }
    return entries;
}

} // namespace tavrin::n3SteeringRows
