/*
 * Turns the bridge's parameters into calls on FocusStore and writes the Focus names into the
 * snapshot. Both actions find the project first, read the "on" flag and answer with their own name
 * on success. inProgressSet is a coroutine because it waits for a record to be written, while
 * focusSet answers at once. all() and writeKeys() are reached through the focusBridge constant at
 * the end.
 */
#include "Tavrin/Steering/FocusBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Steering/FocusLists.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin::FocusBridge {

namespace {

using Parameters = BridgeAction::Parameters;

const QString projectNotFound = QStringLiteral("project not found");

// Answers once the record is written and read back.
QCoro::Task<ActionResult> inProgressSet(WibbeltStore* store, Parameters parameters)
{
    const std::optional<FolderCache> project = ActionParameters::project(*store, parameters);
    // The guarded pointer turns null if the slice is destroyed; a missing slice gets the same
    // answer as an unknown project.
    QPointer<FocusStore> focus(store->findSlice<FocusStore>());
    if (!project || !focus)
        co_return ActionResult::failed(projectNotFound);
    const bool on = ActionParameters::flagOn(ActionParameters::text(parameters, QStringLiteral("on")));
    co_await focus->setInProgress(project->id, on);
    co_return ActionResult::ok(QStringLiteral("inProgressSet"));
}

ActionResult focusSet(WibbeltStore& store, const Parameters& parameters)
{
    const std::optional<FolderCache> project = ActionParameters::project(store, parameters);
    FocusStore* focus = store.findSlice<FocusStore>();
    if (!project || !focus)
        return ActionResult::failed(projectNotFound);
    // A refusal, such as a fourth project, is reported on the status line by setFocus(); the
    // answer below only says that the call was made.
    focus->setFocus(project->id, ActionParameters::flagOn(ActionParameters::text(parameters, QStringLiteral("on"))));
    return ActionResult::ok(QStringLiteral("focusSet"));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The actions keep this pointer, so the store must outlive the returned map.
    WibbeltStore* reached = &store;
    return {
        // The stamp is written into the project's record.
        {QStringLiteral("inProgressSet"),
         {ActionClass::changesData, [reached](Parameters parameters) { return inProgressSet(reached, parameters); }}},
        // The Focus list is a stored preference.
        {QStringLiteral("focusSet"),
         BridgeAction::now(ActionClass::changesData,
                           [reached](const Parameters& parameters) { return focusSet(*reached, parameters); })},
    };
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now)
{
    const auto* focus = store.findSlice<FocusStore>();
    const auto* steering = store.findSlice<SteeringStore>();
    QStringList names;
    if (focus && steering) {
        for (const SteeringItem& item : FocusLists::focus(focus->focusPaths(), steering->rows().steeringItems(), now))
            names << item.name;
    }
    // The key is set even when a slice is missing or nothing is in Focus; its value is then empty.
    snapshot[QStringLiteral("focus.names")] = names.join(u',');
}

} // namespace

} // namespace tavrin::FocusBridge

namespace tavrin {

const BridgeFeature focusBridge{&FocusBridge::all, &FocusBridge::writeKeys};

} // namespace tavrin
