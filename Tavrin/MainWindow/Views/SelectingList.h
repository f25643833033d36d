#pragma once

// A list of the main window that follows the store's selection: choosing a line selects its
// route, the store's selection shows in the list, and a list shown (or left) with nothing
// selected selects its first line's route. The owner feeds rows() and names that route.

#include "Tavrin/DesignKit/RowListView.h"

#include <optional>

namespace tavrin {

class WibbeltStore;

class SelectingList : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectingList)

public:
    explicit SelectingList(WibbeltStore& store, QWidget* parent = nullptr);

protected:
    WibbeltStore& store() const { return m_store; }
    // What a list shown with nothing selected selects; absent: nothing.
    void setFirstRoute(std::optional<QString> route) { m_firstRoute = std::move(route); }
    // After a navigation change: shows the selection, and takes the first line when there is none.
    void followSelection();
    void showEvent(QShowEvent* event) override;

private:
    void selectFirst();

    WibbeltStore& m_store;
    std::optional<QString> m_firstRoute;
};

} // namespace tavrin
