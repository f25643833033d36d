/*
 * Connects two named bridge actions to the store. The table built by all() maps each name to a
 * lambda that forwards the caller's text parameters to a free function here, and that function
 * answers with an ActionResult carrying a short line of text.
 */
#include "Tavrin/Projects/ProjectTableBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

using Parameters = QMap<QString, QString>;

ActionResult openEditor(const WibbeltStore& store, const Parameters& parameters)
{
    const std::optional<FolderCache> found = ActionParameters::project(store, parameters);
    if (!found)
        return ActionResult::failed(QStringLiteral("project not found"));
    store.desktop().openEditor(found->path);
    return ActionResult::ok(QStringLiteral("opened editor: ") + found->displayName);
}

ActionResult tickRows(WibbeltStore& store, const Parameters& parameters)
{
    // The new set replaces the earlier selection instead of adding to it.
    QSet<QUuid> ticked = ActionParameters::projectsNamed(store, parameters.value(QStringLiteral("projects")));
    // Counted before the move below, which may leave the set empty.
    const qsizetype count = ticked.size();
    store.set(&StoreState::selectedProjectIds, std::move(ticked));
    return ActionResult::ok(QString::number(count) + QStringLiteral(" ticked"));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The lambdas copy this pointer, so the store must outlive the returned actions.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("openEditor"),
         BridgeAction::now(ActionClass::reads,
                           [reached](const Parameters& parameters) { return openEditor(*reached, parameters); })},
        {QStringLiteral("tickRows"),
         BridgeAction::now(ActionClass::reads,
                           [reached](const Parameters& parameters) { return tickRows(*reached, parameters); })},
    };
}

} // namespace

const BridgeFeature projectTableBridge{&all, nullptr};

} // namespace tavrin
