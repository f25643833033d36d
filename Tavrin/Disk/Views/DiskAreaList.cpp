/*
 * Turns the store's current disk map and the developer space's offers into list rows, through a
 * static function that needs no widget. A changed map and changed offers lead to the same rebuild,
 * which replaces the whole set of rows, so the list keeps no copy of the map itself.
 */
#include "Tavrin/Disk/Views/DiskAreaList.h"

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/Views/DiskLook.h"
#include "Tavrin/Store/Views/MainSelection.h"

namespace tavrin {

DiskAreaList::DiskAreaList(WibbeltStore& store, DiskStore& disk, QWidget* parent) : RowListView(parent), m_disk(disk)
{
    setObjectName(QStringLiteral("diskAreaList"));
    mainSelection::follow(*this, store);
    connect(&disk, &DiskStore::mapChanged, this, &DiskAreaList::refresh);
    connect(&disk.devSpace(), &DevSpaceStore::offersChanged, this, &DiskAreaList::refresh);
    refresh();
    markRowsShowOnly(); // a row shows its area
}

std::vector<ListRow> DiskAreaList::rowsOf(const DiskMapReport* map, const std::vector<DiskOffer>& offers)
{
    std::vector<ListRow> rows;
    if (!map)
        return rows;
    for (const DiskArea area : map->areas()) {
        const QString raw = diskArea::toString(area);
        const diskText::AreaFigures figures = diskText::areaFigures(area, offers);
        ListRow row = ListRow::item(
            QStringLiteral("disk:") + raw, diskArea::title(area, map->fullAccess),
            diskText::areaRowLine(area, map->fullAccess, figures.safeBytes, figures.unusedCount),
            RowMark::status(diskLook::areaColor(area)), QStringLiteral("disk:") + raw);
        row.trailing = diskText::areaSize(area, map->bytes(area));
        rows.push_back(std::move(row));
    }
    return rows;
}

void DiskAreaList::refresh()
{
    // The map sits in an optional, so it is handed on as a pointer that is null while there is
    // none. fitRows comes after setRows so that it works on the new rows and not on the old ones.
    rows().setRows(rowsOf(m_disk.diskMap() ? &*m_disk.diskMap() : nullptr, m_disk.devSpace().diskOffers()));
    fitRows();
}

} // namespace tavrin
