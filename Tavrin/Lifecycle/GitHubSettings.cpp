/*
 * Supplies the row of the GitHub settings section and converts between its texts and values: the
 * comma-separated organisations field to a list and back, and the inventory counts to a status
 * line.
 */
#include "Tavrin/Lifecycle/GitHubSettings.h"

#include "Tavrin/Config/GitHubInventory.h"

#include <QLocale>

namespace tavrin::gitHubSettings {

SettingsSection section()
{
    return {QStringLiteral("GitHub"), 40, QStringLiteral("GitHub"), QStringLiteral("globe"),
            [](const WibbeltConfig&) { return QStringLiteral("Account and organizations"); }};
}

QStringList organizations(const QString& field)
{
    // The split drops only zero-length pieces; the blank one in "a, ,b" is left to uniqueOwners,
    // as are outer spaces and repeats.
    return GitHubInventory::uniqueOwners({}, field.split(u',', Qt::SkipEmptyParts));
}

QString organizationsField(const QStringList& organizations)
{
    return organizations.join(QStringLiteral(", "));
}

QString inventoryStatus(qsizetype repos, qsizetype remoteOnly, const std::optional<QDateTime>& loadedAt)
{
    if (!loadedAt)
        return QStringLiteral("Not loaded yet");
    const QDateTime local = loadedAt->toLocalTime();
    const QString when = QLocale().toString(local.date(), QLocale::ShortFormat) + QStringLiteral(", ")
        + QLocale().toString(local.time(), QLocale::ShortFormat);
    return QString::number(repos) + QStringLiteral(" repos · ") + QString::number(remoteOnly)
        + QStringLiteral(" of them not on this computer · loaded ") + when;
}

} // namespace tavrin::gitHubSettings
