/*
 * Describes five sections of the settings as plain values, each with fixed texts and a function
 * that words a short text from the configuration. These functions capture nothing, so the text
 * follows the configuration passed in at that moment and not the one from when the section was
 * made.
 */
#include "Tavrin/Settings/SettingsPanes.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Settings/SettingsTexts.h"

namespace tavrin::settingsPanes {

SettingsSection general()
{
    return {
        QStringLiteral("Allgemein"), 10, QStringLiteral("General"), QStringLiteral("gearshape"),
        [](const WibbeltConfig& config) {
            // With maxActiveProjects at 3 this ends in "at most 3 on “Continue”".
            return QStringLiteral("Active, login, text size, at most %1 on “Continue”").arg(config.maxActiveProjects);
        }};
}

SettingsSection provider()
{
    return {QStringLiteral("KI-Provider"), 30, QStringLiteral("AI Provider"), QStringLiteral("brain"),
            [](const WibbeltConfig& config) {
                // Only the exact value "claude" is worded here; every other value goes through
                // providerName().
                return config.aiProvider == u"claude" ? QStringLiteral("Claude Code with your subscription")
                                                      : settingsTexts::providerName(config.aiProvider);
            }};
}

SettingsSection notifications()
{
    return {QStringLiteral("Benachrichtigungen"), 50, QStringLiteral("Notifications"), QStringLiteral("bell"),
            [](const WibbeltConfig&) { return QStringLiteral("Morning nudge, reminders"); }};
}

SettingsSection rovivo()
{
    return {QStringLiteral("Rovivo-Dienst"), 60, QStringLiteral("Rovivo Service"),
            QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90"), [](const WibbeltConfig& config) {
                // Depends on the enabled switch alone; the four intervals are fixed text.
                return config.maintenance.enabled ? QStringLiteral("Daily, weekly, monthly, quarterly")
                                                  : QStringLiteral("Off");
            }};
}

SettingsSection tools()
{
    return {
        QStringLiteral("Tools"), 70, QStringLiteral("Tools"), QStringLiteral("wrench.and.screwdriver"),
        [](const WibbeltConfig&) { return QStringLiteral("What Tavrin uses on this computer, one click to install"); }};
}

QString route(const SettingsSection& section)
{
    // Built from raw and not from the English label, so rewording a label leaves the route as it
    // is.
    return MainRoute::of(RouteKind::Settings, section.raw);
}

} // namespace tavrin::settingsPanes
