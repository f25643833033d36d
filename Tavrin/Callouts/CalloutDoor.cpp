/*
 * Finds the door among the store's slices and hands out its requests, or null without a door;
 * closing clears them only while they are still the given ones.
 */
#include "Tavrin/Callouts/CalloutDoor.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

CalloutDoor::CalloutDoor(WibbeltStore&)
{
}

CalloutRequests* CalloutDoor::requests(const WibbeltStore& store)
{
    const CalloutDoor* door = store.findSlice<CalloutDoor>();
    return door ? door->m_requests : nullptr;
}

void CalloutDoor::closeOn(const WibbeltStore& store, const CalloutRequests* requests)
{
    CalloutDoor* door = store.findSlice<CalloutDoor>();
    if (door && door->m_requests == requests)
        door->m_requests = nullptr;
}

} // namespace tavrin
