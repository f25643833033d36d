/*
 * Looks a project up in the steering rows and turns its decision into a mark, judged at the moment
 * the caller passes in.
 */
#include "Tavrin/Hygiene/Views/ProjectVerdictMark.h"

#include "Tavrin/Steering/SteeringLists.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/VerdictLook.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::ProjectVerdictMark {

QDateTime now(const WibbeltStore& store)
{
    const SteeringStore* steering = store.findSlice<SteeringStore>();
    return steering ? steering->now() : QDateTime::currentDateTimeUtc();
}

std::optional<RowMark> of(const WibbeltStore& store, const QString& path, const QDateTime& now)
{
    for (const SteeringItem& item : SteeringLists::rowsOf(store)) {
        if (item.path != path)
            continue;
        // `hasDecision` is asked before the decision is read. A listed project without one still
        // gets a mark, unlike a path that matches no row.
        return VerdictLook::mark(item.hasDecision(now) ? std::optional(item.decision->verdict) : std::nullopt);
    }
    return std::nullopt;
}

} // namespace tavrin::ProjectVerdictMark
