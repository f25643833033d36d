#pragma once

// The Costs list (CostListRows): a ring while the first cost scan runs, then the dormant
// projects that still cost money, each selecting its project. It follows the cost report, the
// cost book and the selection, and picks the first project while nothing is selected.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Projects/Views/CostListRows.h"
#include "Tavrin/Store/StoreAspect.h"

namespace tavrin {

class CostRadarStore;

class KostenList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KostenList)

public:
    KostenList(WibbeltStore& store, CostRadarStore& costs, CostListRows::MarkOf markOf, QWidget* parent = nullptr);

    // Whether the ring of the first scan shows.
    bool waiting() const;

private:
    void refresh();

    CostRadarStore& m_costs;
    CostListRows::MarkOf m_markOf;
    QWidget* m_waiting;
};

} // namespace tavrin
