/*
 * Looks up a project's row by path and turns its decision into a mark; with duplicate paths the
 * first row wins.
 */
#include "Tavrin/Steering/VerdictMark.h"

#include <algorithm>

namespace tavrin {

std::optional<VerdictMark> VerdictMark::ofPath(const std::vector<SteeringItem>& items, const QString& path,
                                               const QDateTime& now)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&path](const SteeringItem& item) { return item.path == path; });
    if (found == items.end())
        return std::nullopt;
    // This check must precede the dereference of the decision below.
    if (!found->hasDecision(now))
        return undecided();
    return of(found->decision->verdict);
}

} // namespace tavrin
