#pragma once

// The "What You’re Working On" list (ArbeitListRows): where work happened lately, in the
// window of days the list's header switches. A project's line opens its page, a GitHub-only
// repository's line its GitHub activity page. The lines follow the steering rows (which carry
// the commits and agent sessions), the GitHub inventory, the window and the selection.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

namespace tavrin {

class DoormanStore;
class WibbeltStore;

class ArbeitList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArbeitList)

public:
    explicit ArbeitList(WibbeltStore& store, QWidget* parent = nullptr);

    // The texts drawn, top to bottom, for tests.
    QStringList texts() const { return rows().texts(); }
    void refresh();

private:
    void storeChanged(StoreAspects aspects);

    WibbeltStore& m_store;
    DoormanStore& m_doorman;
};

} // namespace tavrin
