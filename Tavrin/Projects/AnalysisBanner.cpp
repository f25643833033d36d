/*
 * Picks the banner from the running step, the finish time and the current time, which the caller
 * passes in.
 */
#include "Tavrin/Projects/AnalysisBanner.h"

namespace tavrin {

std::optional<AnalysisBanner> AnalysisBanner::of(const std::optional<QString>& step,
                                                 const std::optional<QDateTime>& doneAt, const QDateTime& now)
{
    if (step)
        return AnalysisBanner{true, QStringLiteral("Re-analyzing everything · ") + *step};
    // The limit itself is excluded: 179 seconds after the end the confirmation shows, at 180 it is
    // gone.
    if (doneAt && doneAt->secsTo(now) < confirmSeconds)
        return AnalysisBanner{false,
                              QStringLiteral("Re-analyzed — Overview, Potential, Technology, Business and "
                                             "Launch are up to date.")};
    return std::nullopt;
}

} // namespace tavrin
