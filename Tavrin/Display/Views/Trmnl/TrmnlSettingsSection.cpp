/*
 * Builds one settings section from fixed values; its callback returns the same text whatever the
 * configuration holds.
 */
#include "Tavrin/Display/Views/Trmnl/TrmnlSettingsSection.h"

namespace tavrin::trmnlSettings {

SettingsSection section()
{
    return {QStringLiteral("TRMNL"), 90, QStringLiteral("TRMNL"), QStringLiteral("display"),
            [](const WibbeltConfig&) { return QStringLiteral("Display and connection"); }};
}

} // namespace tavrin::trmnlSettings
