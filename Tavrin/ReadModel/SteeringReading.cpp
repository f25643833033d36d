/*
 * Looks up the attached steering reading through the store on each call and forwards to it, with a
 * fallback for when there is none: an empty list, a null pointer or the store's own clock.
 */
#include "Tavrin/ReadModel/SteeringReading.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

const std::vector<SteeringItem>& steeringItems(const WibbeltStore& store)
{
    // Static, so the returned reference stays valid after the call when no steering is attached.
    static const std::vector<SteeringItem> none;
    const SteeringReading* rows = ProjectReadModel::find<SteeringReading>(store);
    return rows ? rows->steeringItems() : none;
}

const SteeringTallies* steeringTallies(const WibbeltStore& store)
{
    const SteeringReading* rows = ProjectReadModel::find<SteeringReading>(store);
    return rows ? rows->tallies() : nullptr;
}

QDateTime steeringNow(const WibbeltStore& store)
{
    const SteeringReading* rows = ProjectReadModel::find<SteeringReading>(store);
    return rows ? rows->now() : store.now();
}

void watchSteering(WibbeltStore& store, QObject* context, const std::function<void()>& changed)
{
    watchSteeringAs(store, context, changed, Qt::AutoConnection);
}

void watchSteeringAs(WibbeltStore& store, QObject* context, const std::function<void()>& changed,
                     Qt::ConnectionType type)
{
    // Both are captured by copy because the model may call this for a steering that attaches after
    // this function has returned.
    ProjectReadModel::of(store).watch<SteeringReading>(
        context, [changed, type](const SteeringReading& rows, QObject* link) { rows.watchRows(link, changed, type); });
}

} // namespace tavrin
