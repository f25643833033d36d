#pragma once

// The "Rovivo Report" list: one line per report entry the store assembles (BerichtEntry), under
// its section's heading; the first entry is selected when nothing is. Follows the
// configuration, where the service keeps what it produced, and the selection.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Rovivo/BerichtEntry.h"
#include "Tavrin/Store/StoreAspect.h"

namespace tavrin {

class WibbeltStore;

class BerichtList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BerichtList)

public:
    explicit BerichtList(WibbeltStore& store, QWidget* parent = nullptr);

    // The lines of the entries, in order.
    static std::vector<ListRow> linesOf(const std::vector<BerichtEntry>& entries);
    void refresh();

private:
    void storeChanged(StoreAspects aspects);

    WibbeltStore& m_store;
};

} // namespace tavrin
