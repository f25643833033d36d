/*
 * Offers the maintenance tick as a bridge action that starts the tick's coroutine and reports
 * success without waiting for it to end.
 */
#include "Tavrin/Maintenance/MaintenanceBridge.h"

#include "Tavrin/Maintenance/MaintenanceStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::MaintenanceBridge {

namespace {

QCoro::Task<> tick(MaintenanceStore* maintenance)
{
    co_await maintenance->runMaintenanceTick();
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The action keeps this pointer after the function has returned, so the store must outlive the
    // map handed out. The slice is looked up only when the action runs.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("maintenanceTick"),
         BridgeAction::now(ActionClass::reads,
                           [reached](const BridgeAction::Parameters&) {
                               tick(&reached->slice<MaintenanceStore>()); // runs on by itself; nobody waits for it
                               return ActionResult::ok(QStringLiteral("maintenance tick started"));
                           })},
    };
}

} // namespace

} // namespace tavrin::MaintenanceBridge

namespace tavrin {

const BridgeFeature maintenanceBridge{&MaintenanceBridge::all, nullptr};

} // namespace tavrin
