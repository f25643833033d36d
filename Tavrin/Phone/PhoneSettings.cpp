/*
 * Describes the phone's entry in the settings, with the same summary text whatever the
 * configuration holds.
 */
#include "Tavrin/Phone/PhoneSettings.h"

namespace tavrin::phoneSettings {

SettingsSection section()
{
    return {QStringLiteral("Phone"), 85, QStringLiteral("Phone"), QStringLiteral("iphone"),
            [](const WibbeltConfig&) { return QStringLiteral("Callouts from the phone through a WebDAV folder"); }};
}

} // namespace tavrin::phoneSettings
