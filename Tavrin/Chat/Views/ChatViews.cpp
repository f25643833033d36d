/*
 * Makes the chat reachable from the main window: one RovivoChat serves the page, which the
 * registered tool creates on demand, and a navigation command and the chat's bridge are added
 * beside it.
 */
#include "Tavrin/Chat/Views/ChatViews.h"

#include "Tavrin/Chat/ChatBridge.h"
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/Chat/Views/ChatPage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerChatViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    RovivoChat& chat = registry.attachSlice<RovivoChat>();
    registry.tools().add(MainTool::Chat,
                         {.symbol = QStringLiteral("bubble.left.and.bubble.right"),
                          .sidebarRow = true,
                          .page = [&store, &chat]() -> QWidget* { return new ChatPage(store, chat); }});
    registry.bridge().addNavigation(QStringLiteral("chat"), [](const auto&) {
        MainWindow::showTool(MainTool::Chat);
        return NavigationResult{true, QStringLiteral("opened rovivo chat")};
    });
    registry.bridge().add(chatBridge);
}

} // namespace tavrin
