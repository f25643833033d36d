#pragma once

// "Left to Clear": one row per project on the clean-up list (CleanupRows), each opening the
// project's clean-up page; the first is selected when nothing is.

#include "Tavrin/MainWindow/Views/SelectingList.h"

namespace tavrin {

class CleanupStore;
class WibbeltStore;

class LeftToClearList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftToClearList)

public:
    LeftToClearList(WibbeltStore& store, CleanupStore& cleanup, QWidget* parent = nullptr);

    void refresh();

private:
    WibbeltStore& m_store;
    CleanupStore& m_cleanup;
};

} // namespace tavrin
