#pragma once

// What the settings page shows per section: the title of its row in the list and the heading
// its pane starts with.

#include "Tavrin/MainWindow/SettingsSection.h"

#include <QString>

#include <array>
#include <optional>

namespace tavrin::settingsPanes {

struct PaneHeading {
    QString title;
    QString symbol;

    bool operator==(const PaneHeading&) const = default;
};

// Every section in the order the list shows them.
inline constexpr std::array<SettingsSection, 10> all{SettingsSection::Allgemein,
                                                     SettingsSection::Folder,
                                                     SettingsSection::Provider,
                                                     SettingsSection::Github,
                                                     SettingsSection::Benachrichtigungen,
                                                     SettingsSection::RovivoDienst,
                                                     SettingsSection::Werkzeuge,
                                                     SettingsSection::Mail,
                                                     SettingsSection::Trmnl,
                                                     SettingsSection::N3};

// The route parameter (the raw text) of a section, and back: the text must match exactly.
QString rawValue(SettingsSection section);
std::optional<SettingsSection> fromRawValue(const QString& text);
// The route that selects the section ("settings:Allgemein").
QString route(SettingsSection section);

// The English title of the section's row ("KI-Provider" shows as "AI Provider").
QString title(SettingsSection section);
// The heading the pane starts with; the display and keypad panes draw their own.
PaneHeading heading(SettingsSection section);

} // namespace tavrin::settingsPanes
