#pragma once

// The list column of the Settings page: one row per section with its title and a subtitle read
// from the configuration. Shown with nothing selected, it selects General.

#include "Tavrin/DesignKit/RowListView.h"

namespace tavrin {

class WibbeltStore;

class SettingsList final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsList)

public:
    explicit SettingsList(WibbeltStore& store, QWidget* parent = nullptr);

private:
    void refresh();
    void selectGeneralWhenNothingIs();

    WibbeltStore& m_store;
};

} // namespace tavrin
