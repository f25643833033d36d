#pragma once

// A list of the main window that follows the store's selection: choosing a line selects its
// route, the store's selection shows in the list, and a list shown (or left) with nothing
// selected selects its first line's route, but only while it is the window's list: one that
// another list is replacing never puts its own line under the new one. The owner feeds rows()
// and names that route.

#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Store/MainList.h"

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
    // The list the window showed when this one was made for it.
    MainList m_list;
    std::optional<QString> m_firstRoute;
};

} // namespace tavrin
