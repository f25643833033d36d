/*
 * Turns route texts into a page kind with parameter, and back, from a single ordered table of
 * rows. Reading a route walks the rows from the top until one accepts it, then tries the text as a
 * project's UUID, and otherwise ends at RouteKind::None. Writing a route looks for rows of the
 * wanted kind in that same table, so a new page kind needs a row here to work in both directions.
 */
#include "Tavrin/MainWindow/MainRoute.h"

#include "common/Uuid.h"

#include <cctype>
#include <functional>
#include <vector>

namespace tavrin {
namespace {

using Accepts = std::function<bool(const QString&)>;

bool oneOf(const QString& text, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* word : words)
        if (text == QStringView(word))
            return true;
    return false;
}

bool isDiskArea(const QString& text)
{
    // Any other word makes the "disk:" row refuse, and as no later row fits such a route, parse()
    // ends at RouteKind::None.
    return oneOf(text,
                 {u"unsichtbar", u"projekte", u"werkzeuge", u"agenten", u"modelle", u"geschuetzt", u"system",
                  u"programme", u"sonstiges"});
}

bool isDevSpaceKind(const QString& text)
{
    return oneOf(text, {u"derivedData", u"simulator", u"emulator", u"deviceSupport", u"cache"});
}

// The sections are the features' (SettingsPaneRegistry::add): a text none registered opens
// the settings page's empty state.
bool isSettingsSection(const QString& text)
{
    // Only a bare "settings:" is refused.
    return !text.isEmpty();
}

// One row of the table: a keyword (whole text) or a prefix whose argument may have to pass a
// test; a refused argument lets the following rows try.
struct Row {
    const char16_t* text;
    bool prefix;
    RouteKind kind;
    // Asked for prefix rows only; an empty function lets every argument through, even an empty
    // one, so "tool:" alone is still a Tool route.
    Accepts accepts = {};
    // The page takes the whole route rather than what follows the prefix.
    bool wholeRoute = false;
};

// The order of the rows matters where a keyword also begins with a prefix: "left:all" stands
// before "left:", or it would be read as a Leftover with the parameter "all". The list is built
// once, on first use.
const std::vector<Row>& table()
{
    static const std::vector<Row> rows = {
        {u"table", false, RouteKind::Table},
        {u"calendar", false, RouteKind::Calendar},
        {u"tool:", true, RouteKind::Tool},
        {u"sim:", true, RouteKind::Simulator},
        {u"mac:memory", false, RouteKind::Mac},
        {u"mac:cpu", false, RouteKind::Mac},
        {u"claude:limits", false, RouteKind::ClaudeLimits},
        {u"claude:tokens", false, RouteKind::ClaudeTokens},
        {u"codex:limits", false, RouteKind::CodexLimits},
        {u"vol:", true, RouteKind::Volume},
        {u"left:all", false, RouteKind::LeftoversAll},
        {u"left:", true, RouteKind::Leftover},
        {u"tier:kannWeg", false, RouteKind::Tier},
        {u"tier:wahrscheinlich", false, RouteKind::Tier},
        {u"tier:inGebrauch", false, RouteKind::Tier},
        {u"free:queue", false, RouteKind::FreeQueue},
        {u"advice", false, RouteKind::Advice},
        {u"sec:freigaben", false, RouteKind::Freigaben},
        {u"sec:agenten", false, RouteKind::AgentRights},
        {u"sec:autostart", false, RouteKind::Autostart},
        {u"orchestrator", false, RouteKind::Orchestrator},
        {u"ses:", true, RouteKind::Session},
        {u"fleet:", true, RouteKind::FleetMachine},
        {u"disk:", true, RouteKind::DiskArea, isDiskArea},
        {u"dev:", true, RouteKind::DevSpace, isDevSpaceKind},
        {u"clean:", true, RouteKind::Cleanup},
        {u"nogit:", true, RouteKind::OhneGit},
        {u"find:", true, RouteKind::Callout, MainRoute::isUuidText},
        {u"goal:", true, RouteKind::Goal, MainRoute::isUuidText},
        {u"todo:", true, RouteKind::Todo, MainRoute::isUuidText},
        {u"vocab", false, RouteKind::Vocabulary},
        {u"area:", true, RouteKind::Area, MainRoute::isUuidText},
        {u"gh-", true, RouteKind::GitHubActivity, {}, true},
        {u"prompt:", true, RouteKind::Prompt},
        {u"cmd:", true, RouteKind::Command},
        {u"bericht:", true, RouteKind::Bericht},
        {u"mail:", true, RouteKind::Mail, {}, true},
        {u"cf:about", false, RouteKind::CloudflareAbout},
        {u"cf:advice:", true, RouteKind::CloudflareAdviceGroup},
        {u"cf:zone:", true, RouteKind::CloudflareZone},
        {u"cf:worker:", true, RouteKind::CloudflareWorker},
        {u"settings:", true, RouteKind::Settings, isSettingsSection},
    };
    return rows;
}

// The keyword pages told apart by their parameter: "mac:memory" → "memory".
QString keywordParameter(RouteKind kind, const QString& route)
{
    // The colon of "tier:kannWeg" is at index 4, so the text from index 5 on, "kannWeg", is the
    // parameter. The other keyword kinds give an empty one, which of() relies on when it compares
    // its argument.
    if (kind == RouteKind::Mac || kind == RouteKind::Tier)
        return route.mid(route.indexOf(u':') + 1);
    return {};
}

std::optional<MainRoute> match(const Row& row, const QString& route)
{
    const QStringView text(row.text);
    if (!row.prefix)
        return route == text ? std::optional(MainRoute{row.kind, keywordParameter(row.kind, route)}) : std::nullopt;
    if (!route.startsWith(text))
        return std::nullopt;
    // "sim:abc" with the four-character prefix "sim:" leaves "abc"; a row with wholeRoute tests
    // this rest too but hands on the full text.
    const QString argument = route.mid(text.size());
    if (row.accepts && !row.accepts(argument))
        return std::nullopt;
    return MainRoute{row.kind, row.wholeRoute ? route : argument};
}

} // namespace

MainRoute MainRoute::parse(const std::optional<QString>& route)
{
    if (!route)
        return {};
    for (const Row& row : table())
        if (auto found = match(row, *route))
            return *found;
    // Coming after the table costs a project nothing: each prefix holds a colon or starts with
    // "g", which no UUID does, and no keyword is 36 characters long.
    if (isUuidText(*route))
        return {RouteKind::Project, *route};
    return {};
}

// The argument is not run through the row's accepts test, so the caller must give one the row
// takes: a Goal with the argument "x" becomes "goal:x", which parse() does not read as a goal.
QString MainRoute::of(RouteKind kind, const QString& argument)
{
    if (kind == RouteKind::Project)
        return argument;
    for (const Row& row : table()) {
        if (row.kind != kind)
            continue;
        const QString text = QString::fromUtf16(row.text);
        if (row.prefix)
            return text + argument;
        // Several rows can share a kind, so a mismatch moves on to the next: for Mac and "cpu",
        // "mac:memory" is passed over and "mac:cpu" returned. Kinds without a parameter match only
        // an empty argument.
        if (keywordParameter(kind, text) == argument)
            return text;
    }
    return {};
}

QString MainRoute::ofProject(const QUuid& project)
{
    return uuids::toText(project);
}

bool MainRoute::isWide() const
{
    return kind == RouteKind::Table || kind == RouteKind::Calendar || kind == RouteKind::Tool;
}

bool MainRoute::isUuidText(const QString& text)
{
    // Checked first, so that the four dash positions below exist; it also refuses the 38-character
    // form with braces.
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != u'-' : !isxdigit(c.toLatin1()) || c.unicode() > 0x7f)
            return false;
    }
    return true;
}

} // namespace tavrin
