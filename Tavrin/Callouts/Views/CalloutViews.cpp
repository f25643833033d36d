#include "Tavrin/Callouts/Views/CalloutViews.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/CalloutPage.h"
#include "Tavrin/Callouts/Views/InboxList.h"
#include "Tavrin/Callouts/Views/ParaViews.h"
#include "Tavrin/Callouts/Views/VaultViews.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/CalloutHooks.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrin {

namespace {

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
    registry.addList(MainList::Eingang, inboxEntry(registry.store()));
}

// A link callout's "Open" shows the link in the window's web page, "Copy" puts it on the
// desktop's clipboard.
void installDesktopHooks(WibbeltStore& store)
{
    CalloutHooks hooks = store.calloutHooks();
    hooks.copyText = [](const QString& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        return clipboard->text() == text;
    };
    hooks.openWeb = [](const QUrl& url, const QString& title) { MainWindow::showWebPage(url, title); };
    store.setCalloutHooks(std::move(hooks));
}

void registerCalloutPage(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    installDesktopHooks(store);
    registry.addPage(RouteKind::Callout, [&store](const QString& id) -> QWidget* {
        const QUuid uuid(id);
        return uuid.isNull() ? nullptr : new CalloutPage(store, uuid);
    });
}

// "areaAdd": a new PARA area by `name`, and the cached projects `projects` names (display
// names separated by ",") filed under it; unknown names are passed over.
ActionResult addArea(WibbeltStore& store, const BridgeAction::Parameters& parameters)
{
    CalloutStore* callouts = store.findSlice<CalloutStore>();
    const std::optional<QString> name = ActionParameters::text(parameters, QStringLiteral("name"));
    const std::optional<QUuid> area = callouts && name ? callouts->addArea(*name) : std::nullopt;
    if (!area)
        return ActionResult::failed(QStringLiteral("name missing or taken"));
    const QString projects = parameters.value(QStringLiteral("projects"));
    for (const QString& piece : projects.split(u',', Qt::SkipEmptyParts)) {
        if (const auto project = ActionParameters::findProject(store, piece.trimmed()))
            callouts->setProject(project->path, *area, true);
    }
    return ActionResult::ok(QStringLiteral("area added"));
}

void registerCalloutActions(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // The PARA book is the user's own filing.
    registry.addAction(
        QStringLiteral("areaAdd"),
        BridgeAction::now(ActionClass::changesData,
                          [&store](const BridgeAction::Parameters& parameters) { return addArea(store, parameters); }));
}

} // namespace

// One call per list or page family, so that further callout lists and pages stand beside these.
void registerCalloutViews(MainRegistry& registry)
{
    registerParaViews(registry);
    registerVaultViews(registry);
    registerInbox(registry);
    registerCalloutPage(registry);
    registerCalloutActions(registry);
}

} // namespace tavrin
