/*
 * Turns the live configuration into one line of text for a settings section. summary() chooses by
 * section: some lines are fixed wording, others depend on the folders, mail, provider, maintenance
 * or project limit in the configuration. Folder paths go through abbreviatedPath(), which compares
 * text only and never touches the disk. Nothing is kept between calls, so a line is as current as
 * the configuration passed in.
 */
#include "Tavrin/MainWindow/SettingsSummary.h"

#include <QStringList>

namespace tavrin::settingsSummary {

namespace {

QString folders(const std::vector<WatchFolder>& watched, const QString& home)
{
    if (watched.empty())
        return QStringLiteral("No folder yet");
    constexpr size_t shown = 2;
    QStringList paths;
    for (size_t i = 0; i < std::min(shown, watched.size()); ++i)
        paths << abbreviatedPath(watched[i].path, home);
    QString text = paths.join(QStringLiteral(" · "));
    // The remaining folders are only counted: with five watched, two paths are followed by "+3".
    if (watched.size() > shown)
        text += QStringLiteral(" · +") + QString::number(watched.size() - shown);
    return text;
}

QString mail(const MailSettings& settings)
{
    if (!settings.enabled)
        return QStringLiteral("Off");
    // Only the singular has its own wording; mail switched on without an account reads "0
    // accounts".
    if (settings.accounts.size() == 1)
        return QStringLiteral("One account");
    return QString::number(settings.accounts.size()) + QStringLiteral(" accounts");
}

} // namespace

QString abbreviatedPath(const QString& path, const QString& home)
{
    // With an empty home the prefix tested below would be a bare "/", and every absolute path
    // would gain a "~".
    if (home.isEmpty() || home == u"/")
        return path;
    if (path == home)
        return QStringLiteral("~");
    // The added slash keeps sibling folders out: with home "/home/ada", "/home/adam/x" stays
    // whole. mid() keeps that slash, so the result begins with "~/".
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

QString summary(SettingsSection section, const WibbeltConfig& config, const QString& providerName, const QString& home)
{
    switch (section) {
    case SettingsSection::Allgemein:
        return QStringLiteral("Active, login, text size, at most ") + QString::number(config.maxActiveProjects)
            + QStringLiteral(" on “Continue”");
    case SettingsSection::Folder:
        return folders(config.watchedFolders, home);
    case SettingsSection::Provider:
        return config.aiProvider == u"claude" ? QStringLiteral("Claude Code with your subscription") : providerName;
    case SettingsSection::Github:
        return QStringLiteral("Account and organizations");
    case SettingsSection::Benachrichtigungen:
        return QStringLiteral("Morning nudge, reminders");
    case SettingsSection::RovivoDienst:
        return config.maintenance.enabled ? QStringLiteral("Daily, weekly, monthly, quarterly") : QStringLiteral("Off");
    case SettingsSection::Werkzeuge:
        return QStringLiteral("What Tavrin uses on this Mac, one click to install");
    case SettingsSection::Mail:
        return mail(config.mail);
    case SettingsSection::Trmnl:
        return QStringLiteral("Display and connection");
    case SettingsSection::N3:
        return QStringLiteral("Keys and connection");
    }
    return {};
}

} // namespace tavrin::settingsSummary
