/*
 * Fills a row list with project folders by joining three sources on the folder path: the disk
 * map's entries, the steering items and the disk offers. The constructor connects changes of these
 * sources to refresh, which gathers them and passes them to the static rowsOf. A folder with a
 * steering item gets a route to its project, and one without gets an action that comes back
 * through actionChosen.
 */
#include "Tavrin/Disk/Views/ProjectLinks.h"

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/Views/MainSelection.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "common/PlatformText.h"

namespace tavrin {
namespace {

// Serves as the action's caption and as its identity: rowsOf and the actionChosen handler must
// pass it through the same PlatformText::shown call to match.
const QString showCaption = QStringLiteral("Show in Finder");

QString verdictWord(PortfolioDecision::Verdict verdict)
{
    switch (verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return QStringLiteral("Continue");
    case PortfolioDecision::Verdict::Park:
        return QStringLiteral("Park");
    case PortfolioDecision::Verdict::Stopp:
        return QStringLiteral("Stop");
    case PortfolioDecision::Verdict::Merge:
        return QStringLiteral("Merge");
    }
    // Reached only by a value outside the cases above.
    return {};
}

} // namespace

ProjectLinks::ProjectLinks(WibbeltStore& store, DiskStore& disk, QWidget* parent)
    : RowListView(parent), m_store(store), m_disk(disk)
{
    setObjectName(QStringLiteral("projectLinks"));
    mainSelection::follow(*this, store);
    connect(&disk, &DiskStore::mapChanged, this, &ProjectLinks::refresh);
    connect(&disk.devSpace(), &DevSpaceStore::offersChanged, this, &ProjectLinks::refresh);
    connect(&disk.devSpace(), &DevSpaceStore::devSpaceChanged, this, &ProjectLinks::refresh);
    connect(&disk.devSpace(), &DevSpaceStore::diskReportChanged, this, &ProjectLinks::refresh);
    watchSteering(store, this, [this] { refresh(); });
    connect(this, &RowListView::actionChosen, this, [this](const QString& key, const QString& action) {
        // The key of an entry's row is its folder path, so it can go to showFile unchanged.
        if (action == PlatformText::shown(showCaption))
            m_store.desktop().showFile(key);
    });
    refresh();
    markRowsShowOnly(); // a row shows its project
}

std::vector<ListRow> ProjectLinks::rowsOf(const std::vector<DiskMapEntry>& entries,
                                          const std::vector<SteeringItem>& items, const std::vector<DiskOffer>& offers,
                                          const StorageArea* leftovers, const QString& home)
{
    std::vector<ListRow> rows;
    // This row comes first and does not count toward `shown`, so the list can reach 16 rows.
    if (leftovers) {
        ListRow row = ListRow::item(leftovers->id, leftovers->title, leftovers->subtitle, std::nullopt, leftovers->id);
        row.trailing = diskText::bytes(leftovers->bytes);
        rows.push_back(std::move(row));
    }
    // Nothing is sorted here: the first 15 entries are taken in the order they arrive.
    for (std::size_t i = 0; i < entries.size() && i < shown; ++i) {
        const DiskMapEntry& entry = entries[i];
        const auto item = std::find_if(items.begin(), items.end(), [&entry](const SteeringItem& candidate) {
            return candidate.path == entry.path;
        });
        // A decision wins over the proposal, and without a steering item the folder's label stands
        // in for the verdict.
        QString subtitle = item != items.end()
            ? verdictWord(item->decision ? item->decision->verdict : item->proposal.verdict)
            : diskText::folderLabel(entry.path, 0, home);
        // Kind and key must both match, so another kind of offer for the same path adds no size. A
        // match turns "Park" into something like "Park · 1.2 GB build files".
        const auto buildFiles = std::find_if(offers.begin(), offers.end(), [&entry](const DiskOffer& offer) {
            return offer.kind == DiskOffer::Kind::buildFiles && offer.key == entry.path;
        });
        if (buildFiles != offers.end())
            subtitle += QStringLiteral(" \u00B7 ") + diskText::bytes(buildFiles->bytes)
                + QStringLiteral(" build files");
        // The last path section names the row, so "/a/app" reads "app". The route is empty exactly
        // where the action below is added.
        ListRow row = ListRow::item(entry.path, entry.path.section(u'/', -1), subtitle, std::nullopt,
                                    item != items.end() ? MainRoute::ofProject(item->id) : QString());
        row.trailing = diskText::bytes(entry.bytes);
        if (item == items.end())
            row.actions = {RowAction::offered(PlatformText::shown(showCaption))};
        rows.push_back(std::move(row));
    }
    return rows;
}

void ProjectLinks::refresh()
{
    const auto& map = m_disk.diskMap();
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    // `areas` must live until rowsOf returns, because the leftovers row is passed as a pointer
    // into it.
    const std::vector<StorageArea> areas = m_disk.storageAreas(m_disk.now());
    const auto leftovers = std::find_if(areas.begin(), areas.end(),
                                        [](const StorageArea& area) { return area.id == u"left:all"; });
    // Without a map there are no folder rows; without a steering reading the folders still appear,
    // with labels in place of verdicts.
    rows().setRows(rowsOf(map ? map->entries(DiskArea::projekte) : std::vector<DiskMapEntry>(),
                          steering ? steering->steeringItems() : std::vector<SteeringItem>(),
                          m_disk.devSpace().diskOffers(), leftovers != areas.end() ? &*leftovers : nullptr,
                          locations::homeDir()));
    fitRows();
}

} // namespace tavrin
