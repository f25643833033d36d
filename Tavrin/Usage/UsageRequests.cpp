/*
 * Finds the usage slice in the store and hands it out as its request interface.
 */
#include "Tavrin/Usage/UsageRequests.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"

namespace tavrin {

UsageRequests* UsageRequests::of(WibbeltStore& store)
{
    return store.findSlice<UsageStore>();
}

} // namespace tavrin
