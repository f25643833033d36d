#pragma once

// The GitHub section of the settings: the account's inventory and the organisations it reads
// besides the account's own repositories.

#include "Tavrin/MainWindow/SettingsSection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::gitHubSettings {

// Its row and heading.
SettingsSection section();

// The organisations field: split at commas, each trimmed, empty and repeated (ignoring case)
// names dropped, first spelling and order kept.
QStringList organizations(const QString& field);
// The list as the field shows it: joined by ", ".
QString organizationsField(const QStringList& organizations);

// The status line of the GitHub inventory: "Not loaded yet" before a load that found
// repositories, else the counts and when they were loaded.
QString inventoryStatus(qsizetype repos, qsizetype remoteOnly, const std::optional<QDateTime>& loadedAt);

} // namespace tavrin::gitHubSettings
