#pragma once

// The list column of the Settings page: one row per section the features registered, with its
// title and a subtitle read from the configuration. Shown with nothing selected, it selects
// General.

#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/MainWindow/SettingsSection.h"

#include <vector>

namespace tavrin {

class WibbeltStore;

class SettingsList final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsList)

public:
    SettingsList(WibbeltStore& store, std::vector<SettingsSection> sections, QWidget* parent = nullptr);

private:
    void refresh();
    void selectGeneralWhenNothingIs();

    WibbeltStore& m_store;
    const std::vector<SettingsSection> m_sections; // in the list's order
};

} // namespace tavrin
