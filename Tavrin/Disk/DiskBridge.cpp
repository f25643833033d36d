/*
 * Offers the disk functions to the bridge as named actions and writes the disk's state into the
 * snapshot as texts under fixed key names. Actions and snapshot look the DiskStore up in the store
 * at the moment they run, and an action fails when it is not there. Scan, refresh and check are
 * only started, while moving a folder to the Trash and putting it back are awaited and answer with
 * their result.
 */
#include "Tavrin/Disk/DiskBridge.h"

#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"

#include <QPointer>

namespace tavrin::DiskBridge {
namespace {

using Parameters = BridgeAction::Parameters;

const QString sliceGone = QStringLiteral("the disk has gone");

// Starts the work and answers at once: the bridge reads its outcome from the snapshot.
BridgeAction background(WibbeltStore* store, QString answer, std::function<void(DiskStore&)> start)
{
    // The lambda keeps the raw store pointer, so the store must outlive the action. The slice is
    // looked up per call, not when the table is built, because it may come or go in between.
    return BridgeAction::now(ActionClass::reads, [store, answer, start](const Parameters&) {
        DiskStore* disk = store->findSlice<DiskStore>();
        if (!disk)
            return ActionResult::failed(sliceGone);
        start(*disk);
        return ActionResult::ok(answer);
    });
}

// The entry of the current map at `path`, in its area.
std::optional<std::pair<DiskMapEntry, DiskArea>> mapEntry(const DiskStore& disk, const QString& path)
{
    if (!disk.diskMap())
        return std::nullopt;
    // The first entry with exactly this path wins. The pair holds copies, so it stays valid when
    // the map is replaced while a caller awaits.
    for (const DiskArea area : diskArea::all)
        for (const DiskMapEntry& entry : disk.diskMap()->entries(area))
            if (entry.path == path)
                return std::pair(entry, area);
    return std::nullopt;
}

// The parameters come by value, so the coroutine's own frame keeps them across the await.
QCoro::Task<ActionResult> trashFolder(WibbeltStore* store, Parameters parameters)
{
    QPointer<DiskStore> disk(store->findSlice<DiskStore>());
    if (!disk)
        co_return ActionResult::failed(sliceGone);
    const QString path = ActionParameters::text(parameters, QStringLiteral("path")).value_or(QString());
    // Only a path that is an entry of the current map gets further; before a first map every path
    // is refused. A missing parameter becomes an empty text and goes through the same lookup.
    const auto found = mapEntry(*disk, path);
    if (!found)
        co_return ActionResult::failed(QStringLiteral("no folder of the disk map at ") + path);
    const Result<QString> moved = co_await disk->trashFolder(found->first, found->second);
    if (!moved)
        co_return ActionResult::failed(QStringLiteral("not moved: ") + moved.error());
    co_return ActionResult::ok(moved.value());
}

QCoro::Task<ActionResult> putBack(WibbeltStore* store, Parameters parameters)
{
    QPointer<DiskStore> disk(store->findSlice<DiskStore>());
    if (!disk)
        co_return ActionResult::failed(sliceGone);
    const QString path = ActionParameters::text(parameters, QStringLiteral("path")).value_or(QString());
    // Unlike trashFolder, this does not look the path up in the map: it goes to the store as
    // given, and the store's error is passed on unchanged.
    const Result<QString> back = co_await disk->putBack(path);
    if (!back)
        co_return ActionResult::failed(back.error());
    co_return ActionResult::ok(path);
}

// Stands a volume with the given figures in for every path the disk watch asks about: the
// test bundle's way to make the start disk run full.
ActionResult volumeFixture(WibbeltStore& store, const Parameters& parameters)
{
    DiskStore* disk = store.findSlice<DiskStore>();
    if (!disk)
        return ActionResult::failed(sliceGone);
    const auto free = ActionParameters::wholeNumber(ActionParameters::text(parameters, QStringLiteral("free")));
    const auto total = ActionParameters::wholeNumber(ActionParameters::text(parameters, QStringLiteral("total")));
    const QString name = ActionParameters::text(parameters, QStringLiteral("name")).value_or(QStringLiteral("Data"));
    // Checked before the source is replaced, so a missing or unreadable figure leaves the watch as
    // it was.
    if (!free || !total)
        return ActionResult::failed(QStringLiteral("free and total are whole numbers of bytes"));
    disk->volumeWatch().setVolumeSource([volume = DiskVolume{name, QStringLiteral("/"), *free, *total}](
                                            const QStringList&) { return std::vector<DiskVolume>{volume}; });
    // The level is worked out from the given figures, not from a reading of the watch, so the
    // answer needs no check first.
    return ActionResult::ok(diskText::levelWord(DiskVolume{name, QStringLiteral("/"), *free, *total}.level()));
}

// The leftovers the disk watch measured, one key per project; none before a first check.
void writeDiskReportKeys(QMap<QString, QString>& snapshot, const DiskWatch::Report& report)
{
    // An invalid time means no check has finished. Both totals are then written as 0, so their
    // keys exist either way, and the project keys are left out.
    const bool measured = report.measuredAt.isValid();
    snapshot[QStringLiteral("disk.projects")] = SnapshotText::number(measured ? qint64(report.projects.size()) : 0);
    snapshot[QStringLiteral("disk.reclaimable")] = SnapshotText::number(measured ? report.reclaimable() : 0);
    if (!measured)
        return;
    for (const DiskWatch::ProjectSpace& project : report.projects) {
        QStringList names;
        // Keeps the last part of the path: "/home/a/app/build" is listed as "build". A project
        // then reads like "total=5000 leftovers=build,dist".
        for (const DiskWatch::Leftover& leftover : project.leftovers)
            names << leftover.path.section(u'/', -1);
        snapshot[QStringLiteral("disk.project.") + project.name] = QStringLiteral("total=")
            + QString::number(project.totalBytes) + QStringLiteral(" leftovers=") + names.join(u',');
    }
}

void writeAdviceKeys(QMap<QString, QString>& snapshot, const std::vector<FreeWork>& works)
{
    qint64 bytes = 0;
    QStringList titles;
    for (const FreeWork& work : works) {
        bytes += work.bytes();
        // Only the titles are capped; count and bytes cover all works. With 42 works, advice.count
        // is 42 and advice.items holds the first 30 titles.
        if (titles.size() < 30)
            titles << work.title();
    }
    snapshot[QStringLiteral("advice.count")] = SnapshotText::number(qint64(works.size()));
    snapshot[QStringLiteral("advice.bytes")] = SnapshotText::number(bytes);
    snapshot[QStringLiteral("advice.items")] = titles.join(u'|');
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    WibbeltStore* reached = &store;
    // The two coroutines are called through plain lambdas that hand them the pointer and the
    // parameters as arguments. A lambda that was itself a coroutine would lose its captures if the
    // lambda object went away during an await.
    return {
        {QStringLiteral("diskMapScan"),
         background(reached, QStringLiteral("started"), [](DiskStore& disk) { disk.measureDiskMap(); })},
        {QStringLiteral("adviceRefresh"),
         background(reached, QStringLiteral("started"), [](DiskStore& disk) { disk.refreshAdviceExtras(); })},
        {QStringLiteral("diskCheck"),
         background(reached, QStringLiteral("disk check started"),
                    [](DiskStore& disk) { disk.volumeWatch().check(true); })},
        // The folder can be put back from the Trash, but not from inside every program that used it.
        {QStringLiteral("diskTrashFolder"),
         {ActionClass::destructive, [reached](Parameters parameters) { return trashFolder(reached, parameters); }}},
        {QStringLiteral("diskVolumeFixture"),
         BridgeAction::now(ActionClass::changesData,
                           [reached](const Parameters& parameters) { return volumeFixture(*reached, parameters); })},
        {QStringLiteral("diskPutBack"),
         {ActionClass::changesData, [reached](Parameters parameters) { return putBack(reached, parameters); }}},
    };
}

// Without the slice none of the disk keys is written, which differs from a key whose value is
// marked absent.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now)
{
    const DiskStore* disk = store.findSlice<DiskStore>();
    if (!disk)
        return;
    const auto worst = diskVolumes::worst(disk->volumeWatch().volumes());
    // The level depends on a measurement having been made, not on the volume list, so an
    // unmeasured disk reads as absent instead of as some level.
    snapshot[QStringLiteral("disk.level")] = disk->volumeWatch().measuredAt()
        ? diskText::snapshotLevel(diskVolumes::level(disk->volumeWatch().volumes()))
        : SnapshotText::absent;
    snapshot[QStringLiteral("disk.free")] = worst ? SnapshotText::number(worst->free) : SnapshotText::absent;
    writeDiskReportKeys(snapshot, disk->devSpace().diskReport());
    snapshot[QStringLiteral("disk.memoryPressure")] = diskText::snapshotLevel(disk->memory().level());
    snapshot[QStringLiteral("disk.underLoad")] = SnapshotText::truth(disk->systemUnderLoad());
    snapshot[QStringLiteral("storage.measure")] = disk->storageMeasureLine(now);
    const auto& map = disk->diskMap();
    // With a map, the areas are joined in the map's own order under their raw texts, as in
    // "projekte=1200,system=3400". Raw texts do not change with full access as a title can.
    // Without a map the key says absent, which keeps "not measured" apart from 0 bytes.
    QStringList areas;
    if (map)
        for (const DiskArea area : map->areas())
            areas << diskArea::toString(area) + u'=' + QString::number(map->bytes(area));
    snapshot[QStringLiteral("diskmap.areas")] = map ? areas.join(u',') : SnapshotText::absent;
    snapshot[QStringLiteral("diskmap.full")] = map ? SnapshotText::truth(map->fullAccess) : SnapshotText::absent;
    snapshot[QStringLiteral("diskmap.measuring")] = SnapshotText::truth(disk->diskMapMeasuring());
    snapshot[QStringLiteral("trash.bytes")] = SnapshotText::number(disk->extras().trashBytes());
    // One "pid:owner" per browser, joined by "|"; no browsers give an empty text.
    QStringList browsers;
    for (const auto& browser : disk->extras().browsers())
        browsers << QString::number(browser.pid) + u':' + browser.owner;
    snapshot[QStringLiteral("advice.browsers")] = browsers.join(u'|');
    snapshot[QStringLiteral("advice.swap")] = SnapshotText::number(disk->extras().swapBytes());
    writeAdviceKeys(snapshot, disk->adviceWorks(now));
    QStringList grown;
    const QString home = locations::homeDir();
    for (const auto& growth : disk->diskGrowth()) {
        // Stops at eight entries in the order the store gives them, so of eleven growths the last
        // three are left out.
        if (grown.size() == 8)
            break;
        grown << StorageAdvice::label(growth.path, home) + u':' + QString::number(growth.delta);
    }
    snapshot[QStringLiteral("advice.growth")] = grown.join(u'|');
}

} // namespace
} // namespace tavrin::DiskBridge

namespace tavrin {

// The functions above have internal linkage; other code reaches them through these two pointers.
const BridgeFeature diskBridge{&DiskBridge::all, &DiskBridge::writeKeys};

} // namespace tavrin
