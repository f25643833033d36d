/*
 * Translates between project tabs and their automation names through one small table, which both
 * functions search from the top.
 */
#include "Tavrin/Automation/ProjectTabName.h"

#include <array>
#include <utility>

namespace tavrin::ProjectTabName {

namespace {

constexpr std::array<std::pair<ProjectTab, const char*>, 5> caseNames{{
    {ProjectTab::Overview, "overview"},
    {ProjectTab::Bericht, "bericht"},
    {ProjectTab::Readme, "readme"},
    {ProjectTab::Launch, "launch"},
    {ProjectTab::Mission, "mission"},
}};

} // namespace

QString caseName(ProjectTab tab)
{
    for (const auto& [each, name] : caseNames) {
        if (each == tab)
            return QString::fromLatin1(name);
    }
    // A tab without a row in the table gives a null string.
    return {};
}

std::optional<ProjectTab> match(const QString& text)
{
    for (const auto& [tab, name] : caseNames) {
        // The case name must match exactly, so "Launch" can match only through the label, which is
        // compared in lower case.
        if (text == QLatin1String(name) || enumToString(tab).toLower() == text.toLower())
            return tab;
    }
    return std::nullopt;
}

} // namespace tavrin::ProjectTabName
