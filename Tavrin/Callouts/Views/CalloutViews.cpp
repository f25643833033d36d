#include "Tavrin/Callouts/Views/CalloutViews.h"

#include "Tavrin/Callouts/CalloutBridge.h"
#include "Tavrin/Callouts/CalloutHooks.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/CalloutPage.h"
#include "Tavrin/Callouts/Views/CalloutProjectSections.h"
#include "Tavrin/Callouts/Views/CalloutSlice.h"
#include "Tavrin/Callouts/Views/InboxList.h"
#include "Tavrin/Callouts/Views/ParaViews.h"
#include "Tavrin/Callouts/Views/VaultViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/WibbeltStore.h"

#include "Tavrin/Platform/GlobalHotKey.h"
#include "common/Dates.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrin {

namespace {

// The capture shortcut ⌘⇧M: M (46) with command (0x100) and shift (0x200); Control+Shift+M on
// this desktop.
constexpr quint32 captureKeyCode = 46;
constexpr quint32 captureModifiers = 768;

// The Inbox: the callouts waiting for a decision; its badge counts them.
MainListEntry inboxEntry(WibbeltStore& store)
{
    MainListEntry entry;
    entry.section = SidebarSection::Para;
    entry.widget = [&store]() -> QWidget* { return new InboxList(store); };
    entry.text = [&store](const QDateTime&) {
        const std::size_t waiting = store.slice<CalloutStore>().eingangZurufe().size();
        ListText text;
        if (waiting > 0)
            text.badge = SidebarHint{QString::number(waiting), false};
        return text;
    };
    entry.rowCount = [&store](const QDateTime&) {
        return qsizetype(store.slice<CalloutStore>().eingangZurufe().size());
    };
    entry.watch.slice(&CalloutStore::calloutsChanged);
    return entry;
}

void registerInbox(MainRegistry& registry)
{
    registry.lists().add(MainList::Eingang, inboxEntry(registry.store()));
}

// A link callout's "Open" shows the link in the window's web page, "Copy" puts it on the
// desktop's clipboard.
void installDesktopHooks(CalloutStore& callouts)
{
    CalloutHooks hooks = callouts.hooks();
    hooks.copyText = [](const QString& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        return clipboard->text() == text;
    };
    hooks.openWeb = [](const QUrl& url, const QString& title) { MainWindow::showWebPage(url, title); };
    callouts.setHooks(std::move(hooks));
}

// At launch the review reminder posts on the desktop, and the capture shortcut hands the
// clipboard's text to the capture. A shortcut that cannot be had goes on without a message.
void registerLaunch(MainRegistry& registry)
{
    CalloutStore& callouts = registry.store().slice<CalloutStore>();
    registry.steps().addLaunch([&callouts](NotificationCenter& notifications) -> std::shared_ptr<void> {
        callouts.installNotifications(notifications, [&callouts] { return callouts.store().now(); });
        auto hotKey = GlobalHotKey::create(captureKeyCode, captureModifiers, [&callouts] {
            callouts.capture().captureFromClipboard(QGuiApplication::clipboard()->text()); // runs on by itself
        });
        return hotKey ? hotKey.value() : nullptr;
    });
}

void registerCalloutPage(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.pages().add(RouteKind::Callout, [&store](const QString& id) -> QWidget* {
        const QUuid uuid(id);
        return uuid.isNull() ? nullptr : new CalloutPage(store, uuid);
    });
}

// The callouts' bridge actions and snapshot keys.
void registerCalloutBridge(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.bridge().addSnapshotKeys(
        [&store](QMap<QString, QString>& snapshot, const QDateTime&) { CalloutBridge::writeKeys(snapshot, store); });
    for (auto& [name, action] : CalloutBridge::all(store))
        registry.bridge().addAction(name, std::move(action));
}

} // namespace

// One call per list or page family, so that further callout lists and pages stand beside these.
void registerCalloutViews(MainRegistry& registry)
{
    installDesktopHooks(attachCallouts(registry));
    registerParaViews(registry);
    registerVaultViews(registry);
    registerInbox(registry);
    registerCalloutPage(registry);
    CalloutProjectSections::add(registry);
    registerCalloutBridge(registry);
    registerLaunch(registry);
}

} // namespace tavrin
