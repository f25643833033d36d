/*
 * Plugs the disk feature into the main window's registry. The disk store is attached first,
 * because nearly everything after it captures that store by reference: start and launch steps,
 * daily checks, the refresh step, page factories, a section and the list's reading. Most of the
 * work is only registered here and runs when the registry calls it. The captured stores therefore
 * have to outlive the registered functions.
 */
#include "Tavrin/Disk/Views/DiskViews.h"

#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskBridge.h"
#include "Tavrin/Disk/DiskReadings.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/Views/AdvicePage.h"
#include "Tavrin/Disk/Views/DiskAreaPage.h"
#include "Tavrin/Disk/Views/FreePickPage.h"
#include "Tavrin/Disk/Views/FreeQueuePage.h"
#include "Tavrin/Disk/Views/LeftoverPage.h"
#include "Tavrin/Disk/Views/StorageSection.h"
#include "Tavrin/Disk/Views/VolumePage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

namespace {

// The volumes and the memory pressure are the disk slice's watches', which are no slices of their own.
void volumesFollowed(WibbeltStore& store, QObject* context, const ListWatch::Reread& reread)
{
    // Without a disk slice nothing is connected and the list simply does not follow this watch.
    // The context object bounds the connection: once it is destroyed, reread is no longer called.
    if (DiskStore* disk = store.findSlice<DiskStore>())
        QObject::connect(&disk->volumeWatch(), &VolumeWatch::changed, context, [reread] { reread(); });
}

void memoryFollowed(WibbeltStore& store, QObject* context, const ListWatch::Reread& reread)
{
    if (DiskStore* disk = store.findSlice<DiskStore>())
        QObject::connect(&disk->memory(), &MemoryWatch::changed, context, [reread] { reread(); });
}

} // namespace

void registerDiskViews(MainRegistry& registry, DevSpaceStore& devSpace)
{
    WibbeltStore& store = registry.store();
    DiskStore& disk = registry.attachSlice<DiskStore>(devSpace);
    registry.steps().addStart([&disk] { disk.loadCachedMaps(); });
    registry.steps().addLaunch([&disk](NotificationCenter& notifications) {
        disk.volumeWatch().installNotifications(notifications);
        // This step has nothing to keep alive, so it returns an empty pointer.
        return std::shared_ptr<void>();
    });
    // The daily checks wait for nothing: co_return only makes each lambda the coroutine that
    // addDailyCheck takes, and the body runs through in one go.
    registry.steps().addDailyCheck(QStringLiteral("startMemoryPressureWatch"), [&disk]() -> QCoro::Task<> {
        disk.memory().start();
        co_return;
    });
    registry.steps().addDailyCheck(QStringLiteral("refreshDiskMapIfStale"), [&disk]() -> QCoro::Task<> {
        disk.refreshDiskMapIfStale();
        co_return;
    });
    registry.steps().addDailyCheck(QStringLiteral("scheduleDiskCheck"), [&disk]() -> QCoro::Task<> {
        disk.scheduleDiskCheck();
        co_return;
    });
    // Unlike the daily checks, this lambda is no coroutine itself; it returns the task of check,
    // so whoever awaits the step waits for the check's end.
    registry.steps().addRefresh(QStringLiteral("checkDisk"),
                                [&disk]() -> QCoro::Task<> { return disk.volumeWatch().check(false, true); });
    // This Computer, each time it is shown, also brings the advice's extras up to date (swap, the
    // browsers left running, the Trash, the offers), after what the features before it start.
    if (const MainListEntry* mac = registry.lists().entry(MainList::Mac)) {
        // The entry is copied, changed and then handed back through takeOver, since the registry
        // gives it out as const. If the list has no such entry, the extras are not hooked in here.
        MainListEntry entry = *mac;
        // The former handler is moved into the new lambda before the assignment replaces it, so it
        // is kept and called first. It may be empty, and calling an empty std::function would
        // throw, hence the test.
        entry.shown = [&disk, shown = std::move(entry.shown)] {
            if (shown)
                shown();
            disk.refreshAdviceExtras();
        };
        registry.lists().takeOver(MainList::Mac, std::move(entry));
    }
    // The factory turns the route's text into an area and gives nullptr for text that names none.
    // Each call makes a new page without a parent, so the caller has to take it over.
    registry.pages().add(RouteKind::DiskArea, [&store, &disk](const QString& raw) -> QWidget* {
        const auto area = diskArea::fromString(raw);
        return area ? new DiskAreaPage(store, disk, *area) : nullptr;
    });
    registry.pages().add(RouteKind::Volume, [&store, &disk](const QString& name) -> QWidget* {
        return new VolumePage(store, disk, name);
    });
    registry.pages().add(RouteKind::Advice,
                         [&store, &disk](const QString&) -> QWidget* { return new AdvicePage(store, disk); });
    registry.pages().add(RouteKind::FreeQueue, [&store, &disk](const QString&) -> QWidget* {
        return new FreeQueuePage(disk.devSpace(), disk);
    });
    // Tiers, kinds and leftovers all open a FreePickPage; the type of the third argument tells it
    // which choice to show. Text that names no tier gives nullptr.
    registry.pages().add(RouteKind::Tier, [&store, &disk](const QString& raw) -> QWidget* {
        const auto tier = enumFromString<DevSpace::Tier>(raw);
        return tier ? new FreePickPage(store, disk, *tier) : nullptr;
    });
    registry.pages().add(RouteKind::DevSpace, [&store, &disk](const QString& raw) -> QWidget* {
        // A kind this system lacks has nothing to show: the route opens the empty state.
        const auto kind = enumFromString<DevSpace::Kind>(raw);
        // The order matters: kind is dereferenced only after it is known to hold a value.
        return kind && DevSpace::isHere(*kind) ? new FreePickPage(store, disk, *kind) : nullptr;
    });
    // The route's text is ignored, as there is a single page for all leftovers; the route below
    // uses its text as the path of one.
    registry.pages().add(RouteKind::LeftoversAll, [&store, &disk](const QString&) -> QWidget* {
        return new FreePickPage(store, disk, FreePickPage::Leftovers{});
    });
    registry.pages().add(RouteKind::Leftover, [&store, &disk](const QString& path) -> QWidget* {
        return new LeftoverPage(store, disk.devSpace(), path);
    });
    registry.sections().add(CompositePage::ThisComputer, {200, [&store, &disk](const QString&) -> QWidget* {
                                                              return new StorageSection(store, disk);
                                                          }});
    // The reading is computed from the disk store and read again when either watch reports a
    // change. Volumes and memory need their own follow functions, because each has its own signal.
    registry.lists().addMachineReading(
        [&disk](listBadges::MachineReadings& readings) { diskReadings::addTo(readings, disk); },
        ListWatch().follow(volumesFollowed).follow(memoryFollowed));
    registry.bridge().add(diskBridge);
}

} // namespace tavrin
