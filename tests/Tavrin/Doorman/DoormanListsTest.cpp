/*
 * Checks the short badge and the longer subtitle that each list of the doorman shows. Every table
 * row carries a function that fills in a blank Case, so a row states just what sets it apart. The
 * test slot applies that function to a new Case and passes the result on together with a fixed
 * time. Helpers above the class build the steering rows, snapshots, evening entries and session
 * groups. An empty result means no badge, or that the subtitle is left to the catalogue.
 */
#include "Tavrin/Doorman/DoormanLists.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;
using test::decision;
using test::oneOfEach;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;
using Hint = std::optional<SidebarHint>;

namespace {

// What a case reads: the steering rows and the doorman's inputs.
struct Case {
    std::vector<SteeringItem> items;
    DoormanLists::Inputs in;
};
using Edit = std::function<void(Case&)>;

} // namespace

// The macro has to stand outside any namespace and after the alias, which is why the unnamed
// namespace is closed here and opened again below.
Q_DECLARE_METATYPE(Edit)

namespace {

// Noon local time, after the fixture rows' due review dates.
const QDateTime listsNow(QDate(2025, 3, 1), QTime(12, 0));

// The text is read as UTF-8 because some badges contain a middle dot.
Hint hint(const char* text, bool alert = false)
{
    return SidebarHint{QString::fromUtf8(text), alert};
}

// An item with no decision recorded, which the badge of Heute counts as a question.
SteeringItem namedQuestion(const QString& name)
{
    return Row(name, Verdict::Park, Confidence::Offen, QStringLiteral("idle"));
}

// An item already decided with Weiter, so it does not count as an open question; n only keeps the
// names apart.
SteeringItem continued(int n)
{
    return Row(QStringLiteral("c%1").arg(n)).decided(decision(Verdict::Weiter));
}

// The UUIDs are new on each call, so two twins are never equal.
Doorman::Match twin()
{
    return {QUuid::createUuid(),        QStringLiteral("new"), QStringLiteral("/new"),
            QUuid::createUuid(),        QStringLiteral("old"), 0.9,
            QStringLiteral("same name")};
}

// What runs: a dev server in each of `servers`, a container in each of `containers`.
Abraeumer::Snapshot running(const QStringList& servers, const QStringList& containers, int simulators)
{
    // Project names are the paths without their first character, so "/a" becomes "a". A path
    // listed twice gives two servers in one project, which lets a row tell counting projects from
    // counting processes.
    Abraeumer::Snapshot snapshot;
    snapshot.at = listsNow;
    for (const QString& path : servers)
        snapshot.servers.push_back({4711, u"vite"_qs, {5173}, path, path.mid(1)});
    for (const QString& path : containers)
        snapshot.containers.push_back({u"c0ffee"_qs, u"db"_qs, path, path.mid(1)});
    for (int n = 0; n < simulators; ++n)
        snapshot.simulators.push_back({QStringLiteral("UDID-%1").arg(n), u"Pixel"_qs, std::nullopt});
    return snapshot;
}

// Open means two uncommitted files; otherwise the counts are known and zero, so nothing is left to
// save.
Feierabend::Entry evening(bool open)
{
    return {
        QUuid::createUuid(), QStringLiteral("p"), QStringLiteral("/p"), qint64(open ? 2 : 0), qint64(0), qint64(0), 0};
}

SessionWatch::ProjectGroup working(const char* name, QStringList tools)
{
    return {u"/work/projects/"_qs + QString::fromUtf8(name), QString::fromUtf8(name), std::move(tools)};
}

} // namespace

// The badges and subtitles of the doorman's lists.
class DoormanListsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badge_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Hint>("hint");
        // The parameter types do the conversion: a lambda becomes an Edit and std::nullopt becomes
        // a Hint before they are streamed. QTest compares the streamed type with the column's type
        // and would reject the raw ones.
        const auto row = [](const char* name, MainList list, Edit edit, Hint expected) {
            QTest::newRow(name) << list << edit << expected;
        };
        using L = MainList;

        row(
            "heute: nothing", L::Heute, [](Case&) {}, std::nullopt);
        row(
            "heute: two questions", L::Heute,
            [](Case& c) {
                c.items = {namedQuestion(u"a"_qs), namedQuestion(u"b"_qs)};
            },
            hint("2"));
        // With no questions there is no first number and no plus sign: one goal and one twin
        // simply add up to 2.
        row(
            "heute: an overdue goal and a twin", L::Heute,
            [](Case& c) {
                c.in.today.overdueGoals = {{QUuid::createUuid(), u"g"_qs, listsNow}};
                c.in.today.doormanMatches = {twin()};
            },
            hint("2"));
        // The two numbers are separate groups: two questions before the plus, then the twin and
        // the picked item after it, 1 + 1 = 2.
        row(
            "heute: two questions and a twin", L::Heute,
            [](Case& c) {
                c.items = {namedQuestion(u"a"_qs), namedQuestion(u"b"_qs)};
                c.in.today.doormanMatches = {twin()};
                c.in.today.goPick = continued(9);
            },
            hint("2 + 2"));

        row(
            "laeuft: no snapshot", L::Laeuft, [](Case&) {}, std::nullopt);
        // Server and container share the path "/a", so they are one project and not two.
        row(
            "laeuft: server and container of one project", L::Laeuft,
            [](Case& c) { c.in.running = running({u"/a"_qs}, {u"/a"_qs}, 0); }, hint("1"));
        row(
            "laeuft: simulators alone", L::Laeuft, [](Case& c) { c.in.running = running({}, {}, 2); }, hint("2 sim."));
        // Two servers in "/a" and a container in "/b" make two projects out of three processes;
        // the simulator is counted apart.
        row(
            "laeuft: projects and a simulator", L::Laeuft,
            [](Case& c) {
                c.in.running = running({u"/a"_qs, u"/a"_qs}, {u"/b"_qs}, 1);
            },
            hint("2 · 1 sim."));
        // A snapshot that was taken but is empty shows the same as no snapshot: no badge, not a
        // zero.
        row(
            "laeuft: nothing runs", L::Laeuft, [](Case& c) { c.in.running = running({}, {}, 0); }, std::nullopt);

        row(
            "arbeit: two projects", L::Arbeit,
            [](Case& c) {
                c.in.workingProjects = {{u"/a"_qs, u"a"_qs, {}}, {u"/b"_qs, u"b"_qs, {}}};
            },
            hint("2 open"));
        row(
            "arbeit: none", L::Arbeit, [](Case&) {}, std::nullopt);
        row(
            "sessions: three waiting", L::Sessions, [](Case& c) { c.in.sessionsWaiting = 3; }, hint("3 waiting", true));
        // Zero waiting and a count that was never read both give no badge.
        row(
            "sessions: none waiting", L::Sessions, [](Case& c) { c.in.sessionsWaiting = 0; }, std::nullopt);
        row(
            "sessions: not read", L::Sessions, [](Case&) {}, std::nullopt);

        row(
            "feierabend: no report yet", L::Feierabend, [](Case&) {}, hint("from 17:00"));
        // Two of the three entries are open, so the badge is 2 and raises the alert.
        row(
            "feierabend: two open", L::Feierabend,
            [](Case& c) {
                c.in.eveningReport = Feierabend::Report{listsNow, {evening(true), evening(false), evening(true)}};
            },
            hint("2", true));
        // A report in which nothing is open falls back to the hint shown before there is a report,
        // without an alert.
        row(
            "feierabend: all saved", L::Feierabend,
            [](Case& c) {
                c.in.eveningReport = Feierabend::Report{listsNow, {evening(false)}};
            },
            hint("from 17:00"));
        // An item that belongs to this list still gives it no badge.
        row(
            "another list: never", L::Weiter, [](Case& c) { c.items = {continued(1)}; }, std::nullopt);
    }
    void badge()
    {
        QFETCH(MainList, list);
        QFETCH(Edit, edit);
        // A new Case for each row, so no edit carries over into the next.
        Case read;
        edit(read);
        QTEST(DoormanLists::badge(list, read.items, read.in, listsNow), "hint");
    }

    void subtitle_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<std::optional<QString>>("subtitle");
        using L = MainList;
        // Typed as an optional string because a bare std::nullopt would not match the column's
        // type when streamed.
        const std::optional<QString> catalogue;
        QTest::newRow("heute without items: the catalogue's") << L::Heute << Edit([](Case&) {}) << catalogue;
        // The fixture has six items with four counted as decided, so 6 - 4 = 2 are left; a parked
        // item whose review is due is among those left.
        QTest::newRow("heute: a due park is open")
            << L::Heute << Edit([](Case& c) { c.items = oneOfEach(); }) << std::optional(u"2 left · 4 of 6 decided"_qs);
        // With no project open the sentence describes the window instead, and its 14 comes from
        // arbeitDays.
        QTest::newRow("arbeit without sessions")
            << L::Arbeit << Edit([](Case& c) { c.in.arbeitDays = 14; })
            << std::optional(u"The last 14 days: commits, GitHub pushes and Claude sessions."_qs);
        // The verdict comes first in the brackets, then the tools. "due" reads as having no
        // verdict yet, while "shop" and "elsewhere" show their tools alone.
        QTest::newRow("arbeit: labels with verdicts and tools")
            << L::Arbeit << Edit([](Case& c) {
                   c.items = oneOfEach();
                   c.in.workingProjects = {working("shop", {u"claude"_qs}),
                                           working("blog", {u"claude"_qs, u"codex"_qs}), working("due", {u"codex"_qs}),
                                           working("elsewhere", {u"claude"_qs})};
               })
            << std::optional(u"Open right now: shop (claude), blog (parked, claude, codex), due (no verdict yet, "
                             "codex), elsewhere (claude)."_qs);
        // The first four are named in the order given, and the other 6 - 4 = 2 are only counted.
        QTest::newRow("arbeit: six projects, four named")
            << L::Arbeit << Edit([](Case& c) {
                   c.items = oneOfEach();
                   for (const char* name : {"old", "twin", "new", "a", "b", "c"})
                       c.in.workingProjects.push_back(working(name, {u"claude"_qs}));
               })
            << std::optional(u"Open right now: old (stopped, claude), twin (marked to merge, claude), new (no verdict "
                             "yet, claude), a (claude) and 2 more."_qs);
        // Steering items are present here, yet they do not change this list's subtitle.
        QTest::newRow("feierabend: the catalogue's")
            << L::Feierabend << Edit([](Case& c) { c.items = oneOfEach(); }) << catalogue;
    }
    void subtitle()
    {
        QFETCH(MainList, list);
        QFETCH(Edit, edit);
        Case read;
        edit(read);
        QTEST(DoormanLists::subtitle(list, read.items, read.in, listsNow), "subtitle");
    }
};

TAVRIN_TEST(DoormanListsTest)
#include "DoormanListsTest.moc"
