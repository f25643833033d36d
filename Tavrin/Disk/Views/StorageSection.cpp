/*
 * Assembles one list of rows from the disk store's state: volumes, a running measurement, advice,
 * the removal queue, the trash, a measuring link, and last the map's areas or an overview in their
 * place. The constructor connects the sources' signals to refresh, which computes the whole list
 * anew through the static rowsOf. Rows that open a page carry a route, while the two measuring
 * links come back through actionChosen by key and start the work.
 */
#include "Tavrin/Disk/Views/StorageSection.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/Disk/Views/DiskAreaList.h"
#include "Tavrin/Disk/Views/DiskLook.h"
#include "Tavrin/Store/Views/MainSelection.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// Both keys are shared by the code that builds the links and the handler that compares them; if
// the two sides differed, a click would do nothing.
const QString measureDevSpaceKey = QStringLiteral("measure:devSpace");
const QString measureDiskKey = QStringLiteral("measure:disk");

// Without a map, where the space goes as far as the developer space and the leftovers tell it,
// each row the way into its page, and the link that maps the whole disk.
void addOverview(std::vector<ListRow>& rows, const DiskStore& disk, const QDateTime& now)
{
    for (const StorageArea& area : disk.storageAreas(now)) {
        ListRow row = ListRow::item(area.id, area.title, area.subtitle, std::nullopt, area.id);
        row.trailing = diskText::bytes(area.bytes);
        rows.push_back(std::move(row));
    }
    // Left out while the map is being measured, so this link cannot ask for a second run.
    if (!disk.diskMapMeasuring())
        rows.push_back(ListRow::link(measureDiskKey, QStringLiteral("Measure the Whole Disk (a Few Minutes)")));
}

} // namespace

StorageSection::StorageSection(WibbeltStore& store, DiskStore& disk, QWidget* parent)
    : RowListView(parent), m_store(store), m_disk(disk)
{
    setObjectName(QStringLiteral("storageSection"));
    mainSelection::follow(*this, store);
    connect(&disk, &DiskStore::mapChanged, this, &StorageSection::refresh);
    connect(&disk.volumeWatch(), &VolumeWatch::changed, this, &StorageSection::refresh);
    connect(&disk.extras(), &AdviceExtras::changed, this, &StorageSection::refresh);
    // The braced list works because the three signals have the same pointer type; one with other
    // parameters would need its own connect.
    for (const auto signal :
         {&DevSpaceStore::devSpaceChanged, &DevSpaceStore::diskReportChanged, &DevSpaceStore::offersChanged})
        connect(&disk.devSpace(), signal, this, &StorageSection::refresh);
    connect(&disk.devSpace().freeQueue(), &FreeQueue::jobsChanged, this, &StorageSection::refresh);
    // The measuring row names the step; the rows are compared, so only that row changes.
    connect(&disk, &DiskStore::progressChanged, this, &StorageSection::refresh);
    connect(this, &RowListView::actionChosen, this, [this](const QString& key, const QString&) {
        if (key == measureDevSpaceKey)
            m_disk.measureStorage();
        else if (key == measureDiskKey)
            m_disk.measureDiskMap(); // runs on by itself
    });
    refresh();
    markRowsShowOnly(); // a row shows its area
}

// The watch setting and the time come in as arguments, so the rows depend on nothing but what is
// passed.
std::vector<ListRow> StorageSection::rowsOf(const DiskStore& disk, bool watchOn, const QDateTime& now)
{
    std::vector<ListRow> rows;
    // Totals over the whole developer space, the leftovers and the offers: every volume shows them.
    const DevSpaceStore& devSpace = disk.devSpace();
    const DiskWatch::Report& report = devSpace.diskReport();
    // A report without a valid time is passed as none, so tierBytes does not receive it as a
    // measured result.
    const std::optional<DiskWatch::Report> diskReport = report.measuredAt.isValid() ? std::optional(report)
                                                                                    : std::nullopt;
    const qint64 ready = storageAreas::tierBytes(DevSpace::Tier::kannWeg, devSpace.devSpaceReport(), diskReport,
                                                 devSpace.diskOffers(), now);
    const qint64 idle = storageAreas::tierBytes(DevSpace::Tier::wahrscheinlich, devSpace.devSpaceReport(), diskReport,
                                                devSpace.diskOffers(), now);
    for (const DiskVolume& volume : disk.volumeWatch().volumes()) {
        const QString route = QStringLiteral("vol:") + volume.name;
        // A volume at the ok level gets a half transparent grey mark and no alert; every other
        // level takes its own colour and marks the trailing word as an alert.
        ListRow row = ListRow::item(route, volume.name, diskText::volumeSubtitle(volume, ready, idle),
                                    RowMark::status(volume.level() == DiskLevel::ok
                                                        ? Color::withOpacity(Color::systemGray(), 0.5)
                                                        : diskLook::levelColor(volume.level())),
                                    route);
        row.trailing = diskText::levelWord(volume.level());
        row.trailingAlert = volume.level() != DiskLevel::ok;
        rows.push_back(std::move(row));
    }
    // An empty list can mean that the watch is off or that no volume has been read yet, and
    // watchOn decides which text appears.
    if (disk.volumeWatch().volumes().empty())
        rows.push_back(ListRow::emptyLine(watchOn ? QStringLiteral("Reading storage …")
                                                  : QStringLiteral("Storage watch is off — turn it on in Settings."),
                                          QStringLiteral("internaldrive")));
    // There may be no worst volume, so both uses below check it: the measuring row then has an
    // empty route, and the trash row is left out.
    const auto worst = diskVolumes::worst(disk.volumeWatch().volumes());
    if (disk.storageMeasuring()) {
        QString line = disk.storageMeasureLine(now);
        // The row's title already says that it is measuring, so the words are cut: "measuring …
        // caches" would leave "caches".
        line.remove(QStringLiteral("measuring … "));
        ListRow row = ListRow::item(QStringLiteral("measuring"),
                                    disk.diskMapMeasuring() ? QStringLiteral("Measuring the Whole Disk")
                                                            : QStringLiteral("Measuring"),
                                    line, std::nullopt, worst ? QStringLiteral("vol:") + worst->name : QString());
        rows.push_back(std::move(row));
    }
    // adviceRow decides whether there is a row at all, and its pair holds the title and the
    // subtitle.
    if (const auto advice = diskText::adviceRow(disk.adviceBytes(now), disk.adviceWorks(now).size(),
                                                disk.extras().browsers().size()))
        rows.push_back(ListRow::item(QStringLiteral("advice"), advice->first, advice->second,
                                     RowMark::status(Color::systemBlue()), QStringLiteral("advice")));
    const FreeQueue& queue = devSpace.freeQueue();
    // queueRow also receives what was freed today, so a row can remain with no open job; it then
    // carries no busy mark.
    if (const auto queued = diskText::queueRow(queue.open().size(), devSpace.freedToday()))
        rows.push_back(ListRow::item(QStringLiteral("free:queue"), queued->first, queued->second,
                                     queue.open().empty() ? std::nullopt : std::optional(RowMark::busy()),
                                     QStringLiteral("free:queue")));
    // The limit is 100 MB in decimal bytes and inclusive: 99,999,999 bytes give no row. A worst
    // volume is required as well, because the row leads to that volume's page.
    if (disk.extras().trashBytes() >= 100'000'000 && worst)
        rows.push_back(
            ListRow::item(QStringLiteral("trash"), QStringLiteral("Trash"),
                          diskText::bytes(disk.extras().trashBytes()) + QStringLiteral(" free up once it is emptied"),
                          std::nullopt, QStringLiteral("vol:") + worst->name));
    // Offered only with neither a report nor a measurement under way, so it disappears as soon as
    // either exists.
    if (!devSpace.devSpaceReport() && !devSpace.devSpaceMeasuring())
        rows.push_back(ListRow::link(measureDevSpaceKey, QStringLiteral("Measure Emulators and Caches")));
    // Areas can only be listed from a map, so without one the overview closes the list and the
    // function ends here.
    if (!disk.diskMap()) {
        addOverview(rows, disk, now);
        return rows;
    }
    const auto areas = DiskAreaList::rowsOf(&*disk.diskMap(), devSpace.diskOffers());
    // Appended at the end, so the status rows keep their place above the areas.
    rows.insert(rows.end(), areas.begin(), areas.end());
    return rows;
}

void StorageSection::refresh()
{
    // The time is read once, so all rows of one refresh are judged against the same moment.
    rows().setRows(rowsOf(m_disk, m_store.state().config.diskWatchEnabled, m_store.now()));
    fitRows();
}

} // namespace tavrin
