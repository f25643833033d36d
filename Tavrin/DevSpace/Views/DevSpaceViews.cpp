/*
 * Hooks DevSpaceStore and devSpaceBridge into the registry it is handed and keeps no state of its
 * own.
 */
#include "Tavrin/DevSpace/Views/DevSpaceViews.h"

#include "Tavrin/DevSpace/DevSpaceBridge.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerDevSpaceViews(MainRegistry& registry)
{
    registry.attachSlice<DevSpaceStore>();
    registry.bridge().add(devSpaceBridge);
}

} // namespace tavrin
