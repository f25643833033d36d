/*
 * Lists the developer-space kinds as links and offers a measurement while there is no report. The
 * constructor ties the list to the main selection and to the store's change signal; each change
 * computes the rows again from the disk store and replaces the old ones. Choosing the measure link
 * starts a scan, whose result comes back through that signal.
 */
#include "Tavrin/Disk/Views/DevSpaceLinks.h"

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/Store/Views/MainSelection.h"

namespace tavrin {

DevSpaceLinks::DevSpaceLinks(WibbeltStore& store, DiskStore& disk, QWidget* parent) : RowListView(parent), m_disk(disk)
{
    setObjectName(QStringLiteral("devSpaceLinks"));
    mainSelection::follow(*this, store);
    connect(&disk.devSpace(), &DevSpaceStore::devSpaceChanged, this, &DevSpaceLinks::refresh);
    connect(this, &RowListView::actionChosen, this, [this](const QString& key, const QString&) {
        // The area rows report their own ids as keys, so they fall through here.
        if (key == measureKey)
            m_disk.devSpace().scanDevSpace(); // runs on by itself
    });
    refresh();
    markRowsShowOnly(); // a row shows its area
}

std::vector<ListRow> DevSpaceLinks::rowsOf(const DiskStore& disk, const QDateTime& now)
{
    std::vector<ListRow> rows;
    for (const StorageArea& area : disk.storageAreas(now)) {
        // The shared list also holds the "left:all" row, which has no place among the kinds.
        if (!area.id.startsWith(u"dev:"))
            continue;
        ListRow row = ListRow::item(area.id, area.title, area.subtitle, std::nullopt, area.id);
        row.trailing = diskText::bytes(area.bytes);
        rows.push_back(std::move(row));
    }
    const DevSpaceStore& devSpace = disk.devSpace();
    // The report decides before the measuring state does: a repeated scan keeps the known rows,
    // and "Measuring …" shows during the first one.
    if (devSpace.devSpaceMeasuring() && !devSpace.devSpaceReport())
        rows.push_back(ListRow::emptyLine(QStringLiteral("Measuring …"), QString()));
    else if (!devSpace.devSpaceReport()) {
        rows.push_back(ListRow::emptyLine(QStringLiteral("Not measured yet."), QString()));
        rows.push_back(ListRow::link(measureKey, QStringLiteral("Measure Emulators and Caches")));
    } else if (rows.empty())
        rows.push_back(ListRow::emptyLine(QStringLiteral("No emulators or package caches of 50 MB or more were found."),
                                          QString()));
    return rows;
}

void DevSpaceLinks::refresh()
{
    // The height is fitted after the rows are set, as their number can change.
    rows().setRows(rowsOf(m_disk, m_disk.now()));
    fitRows();
}

} // namespace tavrin
