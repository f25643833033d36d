#pragma once

// The load rows at the head of the This Computer list: memory and processor, each opening the
// load page. It reads again after any of the machine's readings changes.

#include "Tavrin/Hygiene/Views/MacRows.h"
#include "Tavrin/MainWindow/Views/SelectingList.h"

#include <functional>

namespace tavrin {

class ListWatch;
class WibbeltStore;

class MacLoadList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLoadList)

public:
    MacLoadList(WibbeltStore& store, std::function<MacRows::LoadInputs()> inputs, const ListWatch& watch,
                QWidget* parent = nullptr);

    void refresh();

private:
    WibbeltStore& m_store;
    std::function<MacRows::LoadInputs()> m_inputs;
};

} // namespace tavrin
