#pragma once

// A section of the settings as the feature that owns it declares it with its pane
// (SettingsPaneRegistry::add): the settings list shows one row per registered section, in
// ascending order, and knows no feature.

#include "Tavrin/Config/WibbeltConfig.h"

#include <QString>

#include <functional>

namespace tavrin {

struct SettingsSection {
    // Names the section in routes ("settings:Überwachte Folder") and to the automation bridge:
    // it stays as it is once shipped, whatever the title says.
    QString raw;
    // The row's place in the settings list, ascending.
    int order = 0;
    // The row's title, also the heading the pane starts with, and the heading's symbol.
    QString title;
    QString symbol;
    // The row's one-line description read from the live configuration, written with the Mac's
    // words ("this Mac") like every interface text: the list shows it through PlatformText.
    std::function<QString(const WibbeltConfig&)> summary;
};

} // namespace tavrin
