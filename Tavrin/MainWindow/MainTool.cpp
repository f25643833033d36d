#include "Tavrin/MainWindow/MainTool.h"

#include "Tavrin/MainWindow/MainRoute.h"

namespace tavrin::mainTools {

QString rawValue(MainTool tool)
{
    return enumToString(tool);
}

std::optional<MainTool> fromRawValue(const QString& text)
{
    return enumFromString<MainTool>(text);
}

QString title(MainTool tool)
{
    switch (tool) {
    case MainTool::Chat:
        return QStringLiteral("Chat");
    case MainTool::Brain:
        return QStringLiteral("Idea Brain");
    case MainTool::Karte:
        return QStringLiteral("Thought Map");
    case MainTool::Portfolio:
        return QStringLiteral("Portfolio Knowledge");
    case MainTool::Resonanz:
        return QStringLiteral("Resonances");
    case MainTool::Calibrate:
        return QStringLiteral("Calibrate");
    case MainTool::Inbox:
        return QStringLiteral("My Reports & Notes");
    case MainTool::Scan:
        return QStringLiteral("Scan");
    case MainTool::Web:
        return QStringLiteral("Website");
    case MainTool::Hilfe:
        return QStringLiteral("Help");
    case MainTool::Mirevo:
        return QStringLiteral("Send to Mirevo");
    }
    return {};
}

QString route(MainTool tool)
{
    return MainRoute::of(RouteKind::Tool, rawValue(tool));
}

QString widePageTitle(const QString& route, const QString& webTitle)
{
    if (route == u"table")
        return QStringLiteral("Project Table");
    if (route == u"calendar")
        return QStringLiteral("Calendar");
    const QString prefix = MainRoute::of(RouteKind::Tool, {});
    const auto tool = route.startsWith(prefix) ? fromRawValue(route.mid(prefix.size())) : std::nullopt;
    if (!tool)
        return {};
    return *tool == MainTool::Web ? webTitle : title(*tool);
}

} // namespace tavrin::mainTools
