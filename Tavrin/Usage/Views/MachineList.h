#pragma once

// The This Computer list (MachineListRows): for now the agents' usage under "AI Limits", each
// line opening its limit or token page. It follows the limit readings, the token count and
// the selection.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Usage/Views/MachineListRows.h"

namespace tavrin {

class WibbeltStore;

class MachineList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MachineList)

public:
    explicit MachineList(WibbeltStore& store, QWidget* parent = nullptr);

    static MachineListRows::Inputs inputsOf(WibbeltStore& store);
    // The texts drawn, top to bottom, for tests.
    QStringList texts() const { return rows().texts(); }

private:
    void refresh();
    void storeChanged(StoreAspects aspects);

    WibbeltStore& m_store;
};

} // namespace tavrin
