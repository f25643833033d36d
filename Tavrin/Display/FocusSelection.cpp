/*
 * Builds the focus block's rows from the user's list and, with automatic filling, from the
 * projects in progress. Rows are told apart by path: the paths already chosen are kept in a set,
 * the rest are ranked and appended, and the cut to the limit comes last, so a long focus list is
 * shortened too.
 */
#include "Tavrin/Display/FocusSelection.h"

#include "Tavrin/ReadModel/NameOrder.h"

#include <algorithm>

namespace tavrin::FocusSelection {

std::vector<SteeringItem> select(const std::vector<SteeringItem>& focus, bool automatic,
                                 const std::vector<SteeringItem>& inProgress, const QSet<QString>& activePaths)
{
    std::vector<SteeringItem> chosen = focus;
    if (automatic) {
        QSet<QString> taken;
        for (const SteeringItem& row : focus)
            taken.insert(row.path);
        std::vector<SteeringItem> candidates = inProgress;
        // The stable sort leaves rows that tie on activity and name in the order they came in.
        std::stable_sort(candidates.begin(), candidates.end(), [&](const SteeringItem& a, const SteeringItem& b) {
            const bool aActive = activePaths.contains(a.path);
            const bool bActive = activePaths.contains(b.path);
            if (aActive != bActive)
                return aActive;
            return nameOrder::before(a.name, b.name);
        });
        for (const SteeringItem& row : candidates) {
            if (taken.contains(row.path))
                continue;
            taken.insert(row.path);
            chosen.push_back(row);
        }
    }
    if (chosen.size() > limit)
        chosen.resize(limit);
    return chosen;
}

} // namespace tavrin::FocusSelection
