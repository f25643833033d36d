/*
 * Shows a section's heading with a note that it is not there yet, both looked up from the section
 * passed in; the stretch below keeps them at the top.
 */
#include "Tavrin/Settings/Views/NotYetPane.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "Tavrin/Settings/Views/PaneParts.h"

#include <QVBoxLayout>

namespace tavrin {

NotYetPane::NotYetPane(SettingsSection section, QWidget* parent) : QWidget(parent)
{
    auto* pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(20);
    pane->addWidget(paneParts::title(settingsPanes::heading(section)));
    pane->addWidget(paneParts::note(settingsTexts::notThereYet(section)));
    pane->addStretch(1);
}

} // namespace tavrin
