#pragma once

// One row per area of the current disk map, largest first: the area's colour, title, what it
// holds and its size. Picking a row opens the area's page ("disk:" and its raw text).

#include "Tavrin/DesignKit/RowListView.h"

#include <vector>

namespace tavrin {

class DiskStore;
struct DiskMapReport;
struct ListRow;
class WibbeltStore;
struct DiskOffer;

class DiskAreaList final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiskAreaList)

public:
    DiskAreaList(WibbeltStore& store, DiskStore& disk, QWidget* parent = nullptr);

    // The rows of a map, each with what its area's offers could free; none without a map.
    static std::vector<ListRow> rowsOf(const DiskMapReport* map, const std::vector<DiskOffer>& offers);

private:
    void refresh();

    DiskStore& m_disk;
};

} // namespace tavrin
