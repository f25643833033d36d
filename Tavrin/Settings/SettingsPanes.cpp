#include "Tavrin/Settings/SettingsPanes.h"

#include "Tavrin/MainWindow/MainRoute.h"

namespace tavrin::settingsPanes {

QString rawValue(SettingsSection section)
{
    return enumToString(section);
}

std::optional<SettingsSection> fromRawValue(const QString& text)
{
    return enumFromString<SettingsSection>(text);
}

QString route(SettingsSection section)
{
    return MainRoute::of(RouteKind::Settings, rawValue(section));
}

QString title(SettingsSection section)
{
    switch (section) {
    case SettingsSection::Allgemein:
        return QStringLiteral("General");
    case SettingsSection::Folder:
        return QStringLiteral("Watched Folders");
    case SettingsSection::Provider:
        return QStringLiteral("AI Provider");
    case SettingsSection::Github:
        return QStringLiteral("GitHub");
    case SettingsSection::Benachrichtigungen:
        return QStringLiteral("Notifications");
    case SettingsSection::RovivoDienst:
        return QStringLiteral("Rovivo Service");
    case SettingsSection::Werkzeuge:
        return QStringLiteral("Tools");
    case SettingsSection::Mail:
        return QStringLiteral("Mail");
    case SettingsSection::Trmnl:
        return QStringLiteral("TRMNL");
    case SettingsSection::N3:
        return QStringLiteral("N3");
    }
    return {};
}

PaneHeading heading(SettingsSection section)
{
    switch (section) {
    case SettingsSection::Allgemein:
        return {title(section), QStringLiteral("gearshape")};
    case SettingsSection::Folder:
        return {title(section), QStringLiteral("folder")};
    case SettingsSection::Provider:
        return {title(section), QStringLiteral("brain")};
    case SettingsSection::Github:
        return {title(section), QStringLiteral("globe")};
    case SettingsSection::Benachrichtigungen:
        return {title(section), QStringLiteral("bell")};
    case SettingsSection::RovivoDienst:
        return {title(section), QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90")};
    case SettingsSection::Werkzeuge:
        return {title(section), QStringLiteral("wrench.and.screwdriver")};
    case SettingsSection::Mail:
        return {title(section), QStringLiteral("envelope")};
    case SettingsSection::Trmnl:
        return {title(section), QStringLiteral("display")};
    case SettingsSection::N3:
        return {title(section), QStringLiteral("keyboard")};
    }
    return {};
}

} // namespace tavrin::settingsPanes
