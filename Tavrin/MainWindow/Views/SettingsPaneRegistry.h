#pragma once

// The sections of the settings the features add, each with its pane: the settings list shows a
// row for each in the section's order, and its route ("settings:" and the raw text) opens the pane.

#include "Tavrin/MainWindow/SettingsSection.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace tavrin {

class SettingsPaneRegistry final {
public:
    SettingsPaneRegistry() = default;
    SettingsPaneRegistry(const SettingsPaneRegistry&) = delete;
    SettingsPaneRegistry& operator=(const SettingsPaneRegistry&) = delete;

    // A second registration of the same raw text replaces the first and says so in the log.
    void add(SettingsSection section, std::function<QWidget*()> factory);
    // Every registered section, in the list's order.
    std::vector<SettingsSection> sections() const;
    // A new pane without parent, out of the live link's reach with all it holds, or nullptr when
    // nobody registered the section.
    QWidget* make(const QString& raw) const;

private:
    struct Pane {
        SettingsSection section;
        std::function<QWidget*()> make;
    };
    std::map<QString, Pane> m_panes; // by raw text
};

} // namespace tavrin
