#include "Tavrin/Chat/Views/ChatViews.h"

#include "Tavrin/Chat/ChatActions.h"
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerChatViews(MainRegistry& registry)
{
    registry.attachSlice<RovivoChat>();
    registry.addBridge(chatActions);
}

} // namespace tavrin
