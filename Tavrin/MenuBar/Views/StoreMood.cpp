/*
 * Works in two steps: ofStore collects the counts and the nudge switch, and forStore decides from
 * those plain values alone. Having no projects outranks the switch, and the switch outranks the
 * candidates.
 */
#include "Tavrin/MenuBar/Views/StoreMood.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/ComebackCandidates.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::mascotMood {

MascotMood forStore(qsizetype knownProjects, bool nudgesEnabled, qsizetype topPriorityProjects)
{
    if (knownProjects == 0)
        return MascotMood::sleeping;
    if (!nudgesEnabled)
        return MascotMood::waving;
    return topPriorityProjects > 0 ? MascotMood::idea : MascotMood::waving;
}

MascotMood ofStore(const WibbeltStore& store)
{
    const StoreState& state = store.state();
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
    // The lambda dereferences steering, which may be null. It is handed on only in the branch that
    // has checked the pointer; without steering rows the count is 0.
    const auto rowOf = [steering](const QUuid& id) { return steering->steeringItem(id); };
    const qsizetype top = steering
        ? qsizetype(comebackCandidates::top(store.cache().prioritizedProjects(), rowOf).size())
        : 0;
    return forStore(qsizetype(state.cachedFolders.size()), state.config.nudgesEnabled, top);
}

} // namespace tavrin::mascotMood
