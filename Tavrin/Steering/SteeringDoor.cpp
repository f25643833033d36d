/*
 * Looks up the store's door slice to hand out the steering requests, or null when none are open.
 */
#include "Tavrin/Steering/SteeringDoor.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

SteeringDoor::SteeringDoor(WibbeltStore&)
{
}

SteeringRequests* SteeringDoor::requests(const WibbeltStore& store)
{
    const SteeringDoor* door = store.findSlice<SteeringDoor>();
    return door ? door->m_requests : nullptr;
}

void SteeringDoor::closeOn(const WibbeltStore& store, const SteeringRequests* requests)
{
    SteeringDoor* door = store.findSlice<SteeringDoor>();
    // Clears only its own requests, so a late close leaves a newer opening alone.
    if (door && door->m_requests == requests)
        door->m_requests = nullptr;
}

} // namespace tavrin
