#pragma once

// The rows of a callout list in the main window's list column, following the store's selection;
// its owner hands it the rows and the route it selects when nothing is selected.

#include "Tavrin/MainWindow/Views/SelectingList.h"

#include <optional>
#include <vector>

namespace tavrin {

class CalloutRowList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutRowList)

public:
    explicit CalloutRowList(WibbeltStore& store, QWidget* parent = nullptr);

    void show(std::vector<ListRow> rows, std::optional<QString> firstRoute);
    // After the store's selection moved.
    void selectionMoved() { followSelection(); }
    QStringList texts() const { return rows().texts(); }
};

} // namespace tavrin
