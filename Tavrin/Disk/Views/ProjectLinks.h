#pragma once

// The projects' area's links: the build leftovers' page when there is one, then its largest
// project folders (up to 15), each named with the verdict steering holds for it and the size of
// its build files when they are offered, and opening the project's page, or, for a folder no
// project stands for, showing it in the file manager.

#include "Tavrin/DesignKit/RowListView.h"

#include <vector>

namespace tavrin {

class DiskStore;
struct DiskMapEntry;
struct DiskOffer;
struct ListRow;
struct SteeringItem;
struct StorageArea;
class WibbeltStore;

class ProjectLinks final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectLinks)

public:
    ProjectLinks(WibbeltStore& store, DiskStore& disk, QWidget* parent = nullptr);

    static constexpr std::size_t shown = 15;
    // `leftovers` is the storage row of the build leftovers' page, when there is one.
    static std::vector<ListRow> rowsOf(const std::vector<DiskMapEntry>& entries, const std::vector<SteeringItem>& items,
                                       const std::vector<DiskOffer>& offers, const StorageArea* leftovers,
                                       const QString& home);

private:
    void refresh();

    WibbeltStore& m_store;
    DiskStore& m_disk;
};

} // namespace tavrin
