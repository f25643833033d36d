#pragma once

// The rows of one of the machine's own areas in the This Computer list (MacRows): the security
// rows, or the other machines with the control room. A row leads to its page; a status row's
// action opens its setting, the control room's opens it in the program's web page.

#include "Tavrin/Hygiene/MacArea.h"
#include "Tavrin/Hygiene/Views/MacRows.h"
#include "Tavrin/MainWindow/Views/SelectingList.h"

namespace tavrin {

class DoormanStore;
class HygieneStore;
class WibbeltStore;

class MacAreasList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAreasList)

public:
    // `area`: security or machines.
    MacAreasList(WibbeltStore& store, HygieneStore& hygiene, DoormanStore& doorman, MacArea area,
                 QWidget* parent = nullptr);

    static std::vector<ListRow> rowsOf(const HygieneStore& hygiene, MacArea area);
    void refresh();

private:
    void runAction(const QString& key, const QString& action);

    WibbeltStore& m_store;
    HygieneStore& m_hygiene;
    DoormanStore& m_doorman;
    MacArea m_area;
};

} // namespace tavrin
