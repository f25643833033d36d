#pragma once

// The tool pages the main window shows full width, in their order. The route of a tool page
// is "tool:" followed by the raw text.

#include "common/EnumText.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin {

enum class MainTool { Chat, Brain, Karte, Portfolio, Resonanz, Calibrate, Inbox, Scan, Web, Hilfe, Mirevo };

template <>
struct EnumText<MainTool> {
    static constexpr std::pair<MainTool, const char*> values[] = {
        {MainTool::Chat, "chat"},           {MainTool::Brain, "brain"},       {MainTool::Karte, "karte"},
        {MainTool::Portfolio, "portfolio"}, {MainTool::Resonanz, "resonanz"}, {MainTool::Calibrate, "calibrate"},
        {MainTool::Inbox, "inbox"},         {MainTool::Scan, "scan"},         {MainTool::Web, "web"},
        {MainTool::Hilfe, "hilfe"},         {MainTool::Mirevo, "mirevo"},
    };
};

namespace mainTools {

QString rawValue(MainTool tool);
// Exact and case-sensitive; any other text names no tool.
std::optional<MainTool> fromRawValue(const QString& text);
// The title the sidebar rows and the window's screen name show.
QString title(MainTool tool);
// "tool:" followed by the raw text.
QString route(MainTool tool);
// The title the wide page shows for its route ("table", "calendar", "tool:<raw>"): the web
// tool shows the page's own title, unchanged; any other route shows no title.
QString widePageTitle(const QString& route, const QString& webTitle);
// What tells one hosted wide page from another: the route, and on the web tool the address too,
// so that another address gets a fresh page (new history) while the same address keeps its page
// whatever the heading says.
QString widePageKey(const QString& route, const std::optional<QUrl>& webAddress);

} // namespace mainTools

} // namespace tavrin
