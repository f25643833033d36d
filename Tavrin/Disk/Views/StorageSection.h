#pragma once

// The storage block of This Computer: one row per volume the disk watch measured (its level,
// free space and fill), what is being measured, the advice, a Trash worth emptying, and where
// the space goes: one row per area of the disk map, or before there is a map the developer
// space's kinds and the build leftovers, with the link that measures the whole disk. Each row
// opens its page; before the developer space is measured, a link measures it.

#include "Tavrin/DesignKit/RowListView.h"

#include <vector>

namespace tavrin {

class DiskStore;
struct ListRow;
class WibbeltStore;

class StorageSection final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StorageSection)

public:
    StorageSection(WibbeltStore& store, DiskStore& disk, QWidget* parent = nullptr);

    // The rows for what the disk holds at `now`.
    static std::vector<ListRow> rowsOf(const DiskStore& disk, bool watchOn, const QDateTime& now);

private:
    void refresh();

    WibbeltStore& m_store;
    DiskStore& m_disk;
};

} // namespace tavrin
