/*
 * Reduces steering items to pairs of name and id, for the focus and for the decisions still open,
 * in the order the rows come.
 */
#include "Tavrin/Display/Keypad/N3SteeringRows.h"

#include "Tavrin/Display/FocusSelection.h"

namespace tavrin::n3SteeringRows {

std::vector<N3Facts::Entry> focus(const std::vector<SteeringItem>& pinned, bool automatic,
                                  const std::vector<SteeringItem>& inProgress, const QSet<QString>& activePaths)
{
    std::vector<N3Facts::Entry> entries;
    for (const SteeringItem& row : FocusSelection::select(pinned, automatic, inProgress, activePaths))
        entries.push_back({row.name, row.id});
    return entries;
}

std::vector<N3Facts::Entry> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now)
{
    std::vector<N3Facts::Entry> entries;
    for (const SteeringItem& row : rows) {
        if (row.legacyDecided)
            continue;
        // Without a decision a row is listed even when frozen; with one it returns just when its
        // review is due and it is not frozen.
        if (!row.decision || (!row.frozen && row.reviewDue(now)))
            entries.push_back({row.name, row.id});
    }
    return entries;
}

} // namespace tavrin::n3SteeringRows
