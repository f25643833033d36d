/*
 * Takes the first steering row with this path and maps its verdict, if the decision counts, to a
 * mark; no match gives none.
 */
#include "Tavrin/Steering/Views/PathVerdictMark.h"

#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"

namespace tavrin {

std::optional<RowMark> pathVerdictMark(const WibbeltStore& store, const QString& path, const QDateTime& now)
{
    for (const SteeringItem& item : steeringItems(store))
        if (item.path == path)
            return VerdictLook::mark(item.hasDecision(now) ? std::optional(item.decision->verdict) : std::nullopt);
    return std::nullopt;
}

} // namespace tavrin
