#pragma once

// The developer tools' area's ways into the developer space: one row per kind this system has
// (emulators, package caches) with what it holds and what of it can go, each opening that
// kind's page; before the developer space is measured, a line that says so and the link that
// measures it, and after it, that nothing was found when no kind holds enough to list.

#include "Tavrin/DesignKit/RowListView.h"

#include <QDateTime>

#include <vector>

namespace tavrin {

class DiskStore;
struct ListRow;
class WibbeltStore;

class DevSpaceLinks final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevSpaceLinks)

public:
    DevSpaceLinks(WibbeltStore& store, DiskStore& disk, QWidget* parent = nullptr);

    static inline const QString measureKey = QStringLiteral("measure:devSpace");
    static std::vector<ListRow> rowsOf(const DiskStore& disk, const QDateTime& now);

private:
    void refresh();

    DiskStore& m_disk;
};

} // namespace tavrin
