/*
 * Attaches the maintenance slice, gives it a load gate read from the machine's memory pressure,
 * and hooks its tick into the daily check and its action into the bridge.
 */
#include "Tavrin/Maintenance/Views/MaintenanceViews.h"

#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Maintenance/MaintenanceBridge.h"
#include "Tavrin/Maintenance/MaintenanceStore.h"

namespace tavrin {

namespace {

// Drops the tick's report, as the step hands back a plain task.
QCoro::Task<> tick(MaintenanceStore& maintenance)
{
    co_await maintenance.runMaintenanceTick();
}

} // namespace

void registerMaintenanceViews(MainRegistry& registry)
{
    MaintenanceStore& maintenance = registry.attachSlice<MaintenanceStore>();
    // The runs wait while the machine is short of memory, as the features reading it report.
    maintenance.setLoadGate(
        [&registry] {
            // Filled anew on every call, so the gate keeps no state; only the critical level holds
            // the runs back. The lambdas keep a reference to the registry, which must outlive
            // them.
            listBadges::MachineReadings readings;
            registry.lists().readMachine(readings);
            return readings.memoryPressure == MacLevel::Kritisch;
        },
        [&registry](QObject* context, const std::function<void()>& changed) {
            registry.lists().machineWatch().connect(registry.store(), context, changed);
        });
    registry.steps().addDailyCheck(QStringLiteral("runMaintenanceTick"), [&maintenance] { return tick(maintenance); });
    registry.bridge().add(maintenanceBridge);
}

} // namespace tavrin
