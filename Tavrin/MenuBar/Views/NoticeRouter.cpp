/*
 * Makes the function that carries out the route of a desktop notice. Nudge and project routes go
 * to the store's `GemNotices`; the others open a list in the main window or an address.
 */
#include "Tavrin/MenuBar/Views/NoticeRouter.h"

#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MenuBar/GemNotices.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// The notices' own answers to a nudge and a gem notice.
void answerNotice(GemNotices& notices, const NoticeRoute& route)
{
    using enum NoticeRoute::Kind;
    // Other kinds fall through without effect; the router passes only these four.
    if (route.kind == startNudge)
        notices.startNudge(route.target);
    else if (route.kind == snoozeNudge)
        notices.snoozeNudge(route.target);
    else if (route.kind == openNudgeCockpit)
        notices.openNudgeCockpit(route.target);
    else if (route.kind == openProject)
        notices.openProject(route.target);
}

} // namespace

// The returned function refers to the store, which must therefore outlive it.
NotificationManager::Router noticeRouter(WibbeltStore& store)
{
    return [&store](const NoticeRoute& route) {
        using enum NoticeRoute::Kind;
        switch (route.kind) {
        case none:
            return;
        case startNudge:
        case snoozeNudge:
        case openNudgeCockpit:
        case openProject:
            // Looked up at each call and not created here; without the slice the answer is
            // dropped.
            if (GemNotices* notices = store.findSlice<GemNotices>())
                answerNotice(*notices, route);
            return;
        case openTodos:
            MainWindow::show(MainList::Todos, std::nullopt);
            return;
        case openAdvice:
            MainWindow::show(MainList::Mac, QStringLiteral("advice"));
            return;
        case openDashboard:
            MainWindow::show(MainList::Mac, std::nullopt);
            return;
        case openLink:
            // Here the target is the address itself.
            ReEntryActions::openAddress(store.desktop(), route.target);
            return;
        }
    };
}

} // namespace tavrin
