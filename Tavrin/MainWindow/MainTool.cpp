/*
 * Gives each tool page its raw text, title and route, and works out the heading and identity of
 * whatever wide page a route opens. The raw texts come from the EnumText table, and the "tool:"
 * prefix from the route table, so neither is spelled out again here.
 */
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
    // Without a default case, compilers can warn when a new tool has no title; the empty text
    // below serves only values outside the enum.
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

namespace {

std::optional<MainTool> toolOfRoute(const QString& route)
{
    // An empty argument yields the bare prefix "tool:". So "tool:chat" leaves "chat" and gives
    // Chat, while "tool:Chat" gives no tool.
    const QString prefix = MainRoute::of(RouteKind::Tool, {});
    return route.startsWith(prefix) ? fromRawValue(route.mid(prefix.size())) : std::nullopt;
}

} // namespace

QString widePageTitle(const QString& route, const QString& webTitle)
{
    if (route == u"table")
        return QStringLiteral("Project Table");
    if (route == u"calendar")
        return QStringLiteral("Calendar");
    const auto tool = toolOfRoute(route);
    if (!tool)
        return {};
    return *tool == MainTool::Web ? webTitle : title(*tool);
}

QString widePageKey(const QString& route, const std::optional<QUrl>& webAddress)
{
    // A route that names no tool gives an empty optional, which also differs from Web, so "table"
    // and "calendar" are their own keys.
    if (toolOfRoute(route) != MainTool::Web)
        return route;
    // A space never stands in a route or in an encoded address.
    return webAddress ? route + QLatin1Char(' ') + webAddress->toString(QUrl::FullyEncoded) : route;
}

} // namespace tavrin::mainTools
