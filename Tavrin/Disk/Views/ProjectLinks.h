#pragma once

// The projects' area's links: its largest project folders (up to 15), each named with the
// verdict steering holds for it and opening the project's page, or, for a folder no project
// stands for, showing it in the file manager.

#include "Tavrin/DesignKit/RowListView.h"

#include <vector>

namespace tavrin {

class DiskStore;
struct DiskMapEntry;
struct ListRow;
struct SteeringItem;
class WibbeltStore;

class ProjectLinks final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectLinks)

public:
    ProjectLinks(WibbeltStore& store, DiskStore& disk, QWidget* parent = nullptr);

    static constexpr std::size_t shown = 15;
    static std::vector<ListRow> rowsOf(const std::vector<DiskMapEntry>& entries, const std::vector<SteeringItem>& items,
                                       const QString& home);

private:
    void refresh();

    WibbeltStore& m_store;
    DiskStore& m_disk;
};

} // namespace tavrin
