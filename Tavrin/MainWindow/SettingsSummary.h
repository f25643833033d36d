#pragma once

// The one-line description of each settings section in the main window's settings list,
// read from the live configuration. Written with the Mac's words ("this Mac"), like every
// interface text: the list shows it through PlatformText::shown.

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/MainWindow/SettingsSection.h"

#include <QDir>
#include <QString>

namespace tavrin::settingsSummary {

// `providerName` is the configured provider's name for the user's eyes; `home` the folder
// that folder paths abbreviate to "~".
QString summary(SettingsSection section, const WibbeltConfig& config, const QString& providerName,
                const QString& home = QDir::homePath());

// "/home/ada/code" → "~/code" when `home` is "/home/ada"; other paths unchanged.
QString abbreviatedPath(const QString& path, const QString& home);

} // namespace tavrin::settingsSummary
