#pragma once

// The sections of the settings, in the order the settings list shows them. The raw text
// names a section in routes ("settings:Mail").

#include "common/EnumText.h"

#include <QString>

namespace tavrin {

enum class SettingsSection {
    Allgemein,
    Folder,
    Provider,
    Github,
    Benachrichtigungen,
    RovivoDienst,
    Werkzeuge,
    Mail,
    Trmnl,
    N3
};

template <>
struct EnumText<SettingsSection> {
    static constexpr std::pair<SettingsSection, const char*> values[] = {
        {SettingsSection::Allgemein, "Allgemein"},
        {SettingsSection::Folder, "Überwachte Folder"},
        {SettingsSection::Provider, "KI-Provider"},
        {SettingsSection::Github, "GitHub"},
        {SettingsSection::Benachrichtigungen, "Benachrichtigungen"},
        {SettingsSection::RovivoDienst, "Rovivo-Dienst"},
        {SettingsSection::Werkzeuge, "Tools"},
        {SettingsSection::Mail, "Mail"},
        {SettingsSection::Trmnl, "TRMNL"},
        {SettingsSection::N3, "N3"},
    };
};

} // namespace tavrin
