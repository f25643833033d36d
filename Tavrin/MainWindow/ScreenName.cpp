/*
 * Builds the screen name from the selection by trying the special cases in turn: no selection,
 * tool pages, the two keyword pages, projects, then settings. Whatever is left becomes the list's
 * title followed by a name for the route's first word. Tool, table, calendar and named settings
 * pages leave the list's title out.
 */
#include "Tavrin/MainWindow/ScreenName.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainTool.h"

#include <QHash>

#include <algorithm>

namespace tavrin::screenName {
namespace {

const QString separator = QStringLiteral(" › ");

// The display name of a route's first word; a word without one stands for itself.
QString keyName(const QString& key)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("todo"), QStringLiteral("To-Do")},
        {QStringLiteral("find"), QStringLiteral("Callout")},
        {QStringLiteral("area"), QStringLiteral("Area")},
        {QStringLiteral("vocab"), QStringLiteral("Project Vocabulary")},
        {QStringLiteral("settings"), QStringLiteral("Settings")},
        {QStringLiteral("claude"), QStringLiteral("Claude Code")},
        {QStringLiteral("codex"), QStringLiteral("Codex")},
        {QStringLiteral("mac"), QStringLiteral("This Mac")},
        {QStringLiteral("vol"), QStringLiteral("Storage")},
        {QStringLiteral("bericht"), QStringLiteral("Rovivo Report")},
        {QStringLiteral("sim"), QStringLiteral("Simulator")},
        {QStringLiteral("left"), QStringLiteral("Build Leftovers")},
        {QStringLiteral("clean"), QStringLiteral("Clean Up")},
    };
    // There is no entry for "goal", for example, so it is shown as "goal".
    return names.value(key, key);
}

} // namespace

QString of(const std::optional<QString>& selection, MainList list, ProjectTab tab,
           const std::vector<SettingsSection>& settings)
{
    const QString listTitle = mainLists::title(list);
    if (!selection)
        return listTitle;
    const QString& route = *selection;
    // An unknown tool falls through to the end: "tool:xyz" is shown as the list's title and
    // "tool".
    if (route.startsWith(u"tool:"))
        if (const auto tool = mainTools::fromRawValue(route.mid(5)))
            return QStringLiteral("Tool") + separator + mainTools::title(*tool);
    if (route == u"table")
        return QStringLiteral("Project Table");
    if (route == u"calendar")
        return QStringLiteral("Calendar");
    if (MainRoute::isUuidText(route))
        return listTitle + separator + QStringLiteral("Project") + separator + enumToString(tab);
    // Only colons split, so a "gh-" route without one is shown whole. A route that is empty or
    // only colons leaves no pieces and stands for itself.
    const QStringList pieces = route.split(u':', Qt::SkipEmptyParts);
    const QString key = pieces.isEmpty() ? route : pieces.first();
    if (key == u"settings") {
        // Takes everything after the first colon, later colons included: "settings:a:b" gives
        // "a:b".
        const QString raw = route.section(u':', 1);
        const auto section = std::ranges::find(settings, raw, &SettingsSection::raw);
        if (section != settings.end())
            return keyName(key) + separator + section->title;
        // A section missing from the list is shown by its raw text; a bare "settings" goes on to
        // the general form below.
        if (!raw.isEmpty())
            return keyName(key) + separator + raw;
    }
    return listTitle + separator + keyName(key);
}

} // namespace tavrin::screenName
