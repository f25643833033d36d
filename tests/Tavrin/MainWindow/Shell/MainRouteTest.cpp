/*
 * Checks both directions between a route's text and its kind with a parameter. The first table
 * feeds texts to MainRoute::parse, with near misses beside the valid forms, and also checks which
 * kinds count as wide. The second builds texts with MainRoute::of and parses each non-empty result
 * again, so the two directions cannot drift apart on the kinds listed. A project's route has its
 * own test because its spelling matters to whoever compares it.
 */
#include "Tavrin/MainWindow/MainRoute.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::RouteKind)

namespace {
// Kept in upper case; the lower-case rows derive theirs with toLower().
const QString uuid = u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs;
}

// Every route the window knows, and the near misses that must open nothing.
class MainRouteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<RouteKind>("kind");
        QTest::addColumn<QString>("parameter");
        // Rows that expect no parameter leave it out. QString compares null and empty as equal, so
        // the table does not tell the two apart.
        const auto row = [](const char* name, const QString& route, RouteKind kind, const QString& parameter = {}) {
            QTest::newRow(name) << route << kind << parameter;
        };
        row("empty text", u""_qs, RouteKind::None);
        row("unknown keyword", u"nonsense"_qs, RouteKind::None);
        row("table", u"table"_qs, RouteKind::Table);
        row("calendar", u"calendar"_qs, RouteKind::Calendar);
        row("known tool", u"tool:scan"_qs, RouteKind::Tool, u"scan"_qs);
        // The name after the colon is not checked against the known tools, so even this route
        // counts as wide.
        row("unknown tool stays wide", u"tool:hammer"_qs, RouteKind::Tool, u"hammer"_qs);
        row("simulator", u"sim:ABC-123"_qs, RouteKind::Simulator, u"ABC-123"_qs);
        row("memory", u"mac:memory"_qs, RouteKind::Mac, u"memory"_qs);
        row("processor", u"mac:cpu"_qs, RouteKind::Mac, u"cpu"_qs);
        // After mac: the words memory and cpu make a route, while another word such as disk makes
        // none.
        row("mac other", u"mac:disk"_qs, RouteKind::None);
        row("claude limits", u"claude:limits"_qs, RouteKind::ClaudeLimits);
        row("claude tokens", u"claude:tokens"_qs, RouteKind::ClaudeTokens);
        row("codex limits", u"codex:limits"_qs, RouteKind::CodexLimits);
        row("volume", u"vol:Macintosh HD"_qs, RouteKind::Volume, u"Macintosh HD"_qs);
        // An empty rest still makes a volume route, whereas settings: with nothing behind it is
        // refused.
        row("volume without name", u"vol:"_qs, RouteKind::Volume, u""_qs);
        row("all leftovers", u"left:all"_qs, RouteKind::LeftoversAll);
        // Only the exact rest all means every leftover. A path that merely ends in it stays a
        // single leftover.
        row("leftovers of a path", u"left:/home/u/dev/all"_qs, RouteKind::Leftover, u"/home/u/dev/all"_qs);
        row("tier can go", u"tier:kannWeg"_qs, RouteKind::Tier, u"kannWeg"_qs);
        row("tier in use", u"tier:inGebrauch"_qs, RouteKind::Tier, u"inGebrauch"_qs);
        row("tier probably", u"tier:wahrscheinlich"_qs, RouteKind::Tier, u"wahrscheinlich"_qs);
        row("free queue", u"free:queue"_qs, RouteKind::FreeQueue);
        row("advice", u"advice"_qs, RouteKind::Advice);
        row("shares", u"sec:freigaben"_qs, RouteKind::Freigaben);
        row("agent rights", u"sec:agenten"_qs, RouteKind::AgentRights);
        row("autostart", u"sec:autostart"_qs, RouteKind::Autostart);
        row("orchestrator", u"orchestrator"_qs, RouteKind::Orchestrator);
        // The text is cut at the first colon only, so an id may hold colons: abc:def arrives
        // whole.
        row("session", u"ses:abc:def"_qs, RouteKind::Session, u"abc:def"_qs);
        row("fleet machine", u"fleet:studio"_qs, RouteKind::FleetMachine, u"studio"_qs);
        row("disk area", u"disk:projekte"_qs, RouteKind::DiskArea, u"projekte"_qs);
        row("disk area capitalised", u"disk:Projekte"_qs, RouteKind::None);
        row("developer caches", u"dev:cache"_qs, RouteKind::DevSpace, u"cache"_qs);
        row("developer unknown", u"dev:caches"_qs, RouteKind::None);
        row("clean-up entry", u"clean:/tmp/x y"_qs, RouteKind::Cleanup, u"/tmp/x y"_qs);
        // Blanks at either end belong to the path and must not be trimmed, since a folder name may
        // carry them.
        row("folder without git", u"nogit: /a/b "_qs, RouteKind::OhneGit, u" /a/b "_qs);
        row("callout", u"find:"_qs + uuid, RouteKind::Callout, uuid);
        // The id is checked but not rewritten: the parameter keeps the case in which it came.
        row("callout lower case", u"find:"_qs + uuid.toLower(), RouteKind::Callout, uuid.toLower());
        // The last group has 11 digits where an id needs 12.
        row("callout malformed", u"find:0F8FAD5B-D9CB-469F-A165-70867728950"_qs, RouteKind::None);
        // QUuid::fromString accepts the form in braces, so a successful QUuid conversion alone is
        // not enough to let a route through.
        row("callout in braces", u"find:{"_qs + uuid + u"}"_qs, RouteKind::None);
        row("goal", u"goal:"_qs + uuid, RouteKind::Goal, uuid);
        row("goal malformed", u"goal:later"_qs, RouteKind::None);
        row("to-do", u"todo:"_qs + uuid, RouteKind::Todo, uuid);
        // mid(1) drops the first digit and G takes its place: the length is right, but G is no
        // hexadecimal digit.
        row("to-do malformed", u"todo:G"_qs + uuid.mid(1), RouteKind::None);
        row("vocabulary", u"vocab"_qs, RouteKind::Vocabulary);
        row("area", u"area:"_qs + uuid, RouteKind::Area, uuid);
        row("area malformed", u"area:x"_qs, RouteKind::None);
        // There is no colon to cut at: the whole text, gh- included, becomes the parameter.
        row("github-only repository", u"gh-owner/repo"_qs, RouteKind::GitHubActivity, u"gh-owner/repo"_qs);
        row("prompt", u"prompt:review"_qs, RouteKind::Prompt, u"review"_qs);
        row("new prompt", u"prompt:+"_qs, RouteKind::Prompt, u"+"_qs);
        row("command", u"cmd:ship"_qs, RouteKind::Command, u"ship"_qs);
        row("report", u"bericht:portfolio"_qs, RouteKind::Bericht, u"portfolio"_qs);
        // Here too the parameter keeps its keyword, mail:sort and not sort, unlike prompt: or cmd:
        // above.
        row("mail", u"mail:sort"_qs, RouteKind::Mail, u"mail:sort"_qs);
        row("cloudflare about", u"cf:about"_qs, RouteKind::CloudflareAbout);
        row("cloudflare advice", u"cf:advice:dns"_qs, RouteKind::CloudflareAdviceGroup, u"dns"_qs);
        row("cloudflare zone", u"cf:zone:z1"_qs, RouteKind::CloudflareZone, u"z1"_qs);
        // The rest after cf:worker: is taken whole, with its own colon.
        row("cloudflare worker", u"cf:worker:w:1"_qs, RouteKind::CloudflareWorker, u"w:1"_qs);
        // Starts with cf:about but is longer, so comparing only the beginning would wrongly accept
        // it.
        row("cloudflare other", u"cf:abouts"_qs, RouteKind::None);
        row("settings section", u"settings:Mail"_qs, RouteKind::Settings, u"Mail"_qs);
        row("settings section with umlaut", u"settings:Überwachte Folder"_qs, RouteKind::Settings,
            u"Überwachte Folder"_qs);
        // The features register the sections: the settings page refuses a text none registered.
        row("settings lower case", u"settings:mail"_qs, RouteKind::Settings, u"mail"_qs);
        row("settings without a section", u"settings:"_qs, RouteKind::None);
        row("project", uuid, RouteKind::Project, uuid);
        row("project lower case", uuid.toLower(), RouteKind::Project, uuid.toLower());
        // An id is matched to its end; one trailing blank makes it no route.
        row("project with trailing space", uuid + u" "_qs, RouteKind::None);
        row("keyword is case-sensitive", u"Table"_qs, RouteKind::None);
    }
    void parse()
    {
        QFETCH(QString, route);
        QFETCH(RouteKind, kind);
        QFETCH(QString, parameter);
        const MainRoute parsed = MainRoute::parse(route);
        // Compared as numbers, which lets a failure print both values.
        QCOMPARE(int(parsed.kind), int(kind));
        QCOMPARE(parsed.parameter, parameter);
        // Derived from the expected kind, not the parsed one, so a wrong kind cannot vouch for
        // itself.
        const bool wide = kind == RouteKind::Table || kind == RouteKind::Calendar || kind == RouteKind::Tool;
        QCOMPARE(parsed.isWide(), wide);
    }

    // A missing route and an empty text, the first row above, lead to the same kind.
    void absentRouteOpensNothing() { QCOMPARE(int(MainRoute::parse(std::nullopt).kind), int(RouteKind::None)); }

    void routesAreMadeFromTheTable_data()
    {
        QTest::addColumn<RouteKind>("kind");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("route");
        const auto row = [](const char* name, RouteKind kind, const QString& argument, const QString& route) {
            QTest::newRow(name) << kind << argument << route;
        };
        row("keyword", RouteKind::Table, {}, u"table"_qs);
        row("tool", RouteKind::Tool, u"scan"_qs, u"tool:scan"_qs);
        row("keyword told apart by its parameter", RouteKind::Mac, u"memory"_qs, u"mac:memory"_qs);
        row("the other one", RouteKind::Tier, u"wahrscheinlich"_qs, u"tier:wahrscheinlich"_qs);
        // The table has no mac: route for disk, so of() answers with an empty text and not with a
        // route that parse would refuse.
        row("keyword parameter the table lacks", RouteKind::Mac, u"disk"_qs, QString());
        row("new prompt", RouteKind::Prompt, u"+"_qs, u"prompt:+"_qs);
        row("command", RouteKind::Command, u"review"_qs, u"cmd:review"_qs);
        // The argument comes without its prefix and of() adds it: me/p00 becomes gh-me/p00.
        row("whole-route kind", RouteKind::GitHubActivity, u"me/p00"_qs, u"gh-me/p00"_qs);
        row("mail", RouteKind::Mail, u"sort"_qs, u"mail:sort"_qs);
        row("settings section", RouteKind::Settings, u"KI-Provider"_qs, u"settings:KI-Provider"_qs);
        row("project", RouteKind::Project, u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs,
            u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs);
        row("nothing", RouteKind::None, {}, QString());
    }
    void routesAreMadeFromTheTable()
    {
        QFETCH(RouteKind, kind);
        QFETCH(QString, argument);
        QFETCH(QString, route);
        QCOMPARE(MainRoute::of(kind, argument), route);
        // Only the kind is compared on the way back. The parameter may differ from the argument:
        // sort becomes mail:sort, which parses with mail:sort as its parameter.
        if (!route.isEmpty())
            QCOMPARE(int(MainRoute::parse(route).kind), int(kind));
    }

    // The list rows compare the selection with this text as it is: one spelling, upper case.
    void aProjectsRouteIsItsIdInUpperCase()
    {
        // QUuid writes its text in lower case and, by default, in braces, so ofProject has to
        // change both to give the text expected below.
        const QUuid id = QUuid::fromString(u"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"_qs);
        QCOMPARE(MainRoute::ofProject(id), u"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(MainRoute::parse(MainRoute::ofProject(id)), (MainRoute{RouteKind::Project, MainRoute::ofProject(id)}));
    }
};

TAVRIN_TEST(MainRouteTest)

#include "MainRouteTest.moc"
