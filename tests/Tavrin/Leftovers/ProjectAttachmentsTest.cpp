/*
 * Checks how the findings about one project become a package of items, without touching a disk or
 * a store. The helpers fill an Input with made-up rules, sources, permissions and developer items;
 * build turns it into a Package, and the tests compare ids, groups, titles, ticks and the summary.
 * Items are often addressed by their index, so these checks depend on the build order that
 * everyKindInBuildOrder pins down. Expected ids are written out in full, since a clean-up picks
 * its items by them.
 */
#include "Tavrin/Leftovers/ProjectAttachments.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ProjectAttachments;

namespace {

// A normal rule carries no reason; any other level gets one made from its text, for example
// "Bash(*) reaches far".
AgentRights::Rule rule(const QString& text, AgentRights::Level level)
{
    return {text, level, level == AgentRights::Level::normal ? QString() : text + u" reaches far"_qs};
}

AgentRights::Source source(AgentRights::Source::Kind kind, const QString& path, std::vector<AgentRights::Rule> rules)
{
    AgentRights::Source found;
    found.kind = kind;
    found.path = path;
    found.rules = std::move(rules);
    return found;
}

// Makes one grant per service and repeats the client and isPath in each, so the app and its grants
// agree on who holds the permission. The name is "Demo" throughout, which is where titles such as
// "Camera · Demo" come from.
Freigaben::App appFrom(const QString& client, Freigaben::App::Origin origin, bool isPath, QStringList services)
{
    Freigaben::App found;
    found.client = client;
    found.isPath = isPath;
    found.name = u"Demo"_qs;
    found.origin = origin;
    for (const QString& service : services)
        found.grants.push_back({.service = service, .client = client, .isPath = isPath});
    return found;
}

// Path, status and size vary; kind and title are fixed, because the tests tell these items apart
// by the path in their id.
DevSpace::Item dev(const QString& path, DevSpace::Status status, qint64 bytes)
{
    return {.kind = DevSpace::Kind::derivedData,
            .path = path,
            .title = u"Derived data"_qs,
            .bytes = bytes,
            .status = std::move(status)};
}

// A stopped project with nothing found. Each test adds only the findings it is about, so whatever
// turns up in the package comes from those.
Input input(bool foreign = false)
{
    return {
        .project = u"Demo"_qs, .path = u"/w/demo"_qs, .verdict = PortfolioDecision::Verdict::Stopp, .foreign = foreign};
}

QStringList ids(const Package& package)
{
    QStringList found;
    for (const Item& item : package.items)
        found << item.id;
    return found;
}

// A QSet has no dependable order, so its content is sorted before a comparison. An expected list
// must then be written in sorted order too.
QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

} // namespace

// The package of one project: its items in build order with their ids, groups, titles and
// ticks, the summary line and which items a clean-up may touch.
class ProjectAttachmentsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingFoundGivesAnEmptyPackage()
    {
        // With no findings the summary is an empty string, not a text such as "0 agent rules".
        const Package package = build(input());
        QVERIFY(package.items.empty());
        QCOMPARE(package.summary(), QString());
        QVERIFY(package.preselected().isEmpty());
        QCOMPARE(package.project, u"Demo"_qs);
        QCOMPARE(package.verdict, PortfolioDecision::Verdict::Stopp);
    }

    // Every kind in one package: the build order, the ids, the groups and what a clean-up may
    // touch, with the local rules widest first and rules of one level in file order.
    void everyKindInBuildOrder()
    {
        using Level = AgentRights::Level;
        using SourceKind = AgentRights::Source::Kind;
        Input given = input();
        // Three sources, two outcomes: the global source adds no item, even though its rule has
        // the same text as a local one; the local file adds one item per rule; the project's file
        // adds a single item for the whole file, even with no rules in it.
        given.agentSources = {
            source(SourceKind::claudeGlobal, u"/home/u/.claude/settings.json"_qs, {rule(u"Bash(*)"_qs, Level::weit)}),
            source(SourceKind::claudeLocal, u"/w/demo/.claude/settings.local.json"_qs,
                   {rule(u"Read"_qs, Level::normal), rule(u"Bash(*)"_qs, Level::weit),
                    rule(u"Bash(rm:*)"_qs, Level::riskant), rule(u"WebFetch"_qs, Level::weit)}),
            source(SourceKind::claudeProject, u"/w/demo/.claude/settings.json"_qs, {}),
        };
        given.dev = {dev(u"/d/1"_qs, DevSpace::Status::dormant({u"Demo"_qs}), 2'000'000)};
        // One byte is the smallest amount that still makes an item; leftoversNeedABytes checks
        // that limit.
        given.leftovers = DiskWatch::ProjectSpace{.path = u"/w/demo"_qs, .leftovers = {{u"/w/demo/build"_qs, 1}}};
        // One app with two services gives two items, so that each permission can be ticked by
        // itself.
        given.grants = {appFrom(u"org.demo.app"_qs, Freigaben::App::Origin::projekt, false,
                                {u"kTCCServiceCamera"_qs, u"kTCCServiceMicrophone"_qs})};
        Autostart::Job job;
        job.label = u"org.demo.agent"_qs;
        job.plist = u"/home/u/.config/autostart/demo.desktop"_qs;
        job.programMissing = true;
        given.jobs = {job};
        // No reference is given here, so the id falls back to the detail: "cloud|Fly.io·App
        // “demo”".
        given.cloud = {{.provider = u"Fly.io"_qs, .detail = u"App “demo”"_qs, .action = u"Delete the app"_qs}};

        const Package package = build(given);
        // The local file lists Read, Bash(*), Bash(rm:*), WebFetch. The two wide rules come first
        // and keep their file order, then the risky one, then Read. The extra parentheses around
        // the list keep its commas from being taken as separate macro arguments.
        QCOMPARE(
            ids(package),
            (QStringList{u"rule|/w/demo/.claude/settings.local.json|Bash(*)"_qs,
                         u"rule|/w/demo/.claude/settings.local.json|WebFetch"_qs,
                         u"rule|/w/demo/.claude/settings.local.json|Bash(rm:*)"_qs,
                         u"rule|/w/demo/.claude/settings.local.json|Read"_qs, u"repo|/w/demo/.claude/settings.json"_qs,
                         u"dev|/d/1"_qs, u"left|/w/demo"_qs, u"grant|org.demo.app|kTCCServiceCamera"_qs,
                         u"grant|org.demo.app|kTCCServiceMicrophone"_qs,
                         u"job|/home/u/.config/autostart/demo.desktop"_qs, u"cloud|Fly.io·App “demo”"_qs}));
        QStringList groups;
        QStringList cleanables;
        for (const Item& item : package.items) {
            // The group is written as its enumerator's number, so reordering the Group enumerators
            // changes the string expected below.
            groups << QString::number(int(item.group));
            cleanables << (cleanable(item) ? u"y"_qs : u"n"_qs);
        }
        // Read by position: four local rules in group 0, the repo file in 2, then the developer
        // item, the leftovers and two permissions in 1, and the job and the cloud trace in 2. The
        // "n" entries of the second string fall on exactly the items of group 2.
        QCOMPARE(groups.join(QString()), u"00002111122"_qs);
        QCOMPARE(cleanables.join(QString()), u"yyyynyyyynn"_qs);
        QCOMPARE(package.items[4].title, u".claude/settings.json in the repo · 0 rules"_qs);
        QCOMPARE(package.items[6].bytes, qint64(1));
        QCOMPARE(package.items[7].title, u"Camera · Demo"_qs);
        QCOMPARE(package.items[9].why, u"the program is gone — turn it off in Autostart"_qs);
        QVERIFY(package.items[10].remote);
        QCOMPARE(package.items[10].title, u"Fly.io · App “demo”"_qs);
        QCOMPARE(package.itemsOf(Group::showOnly).size(), std::size_t(3));
        // Only the two wide rules count as allowing everything; the risky one does not. The repo
        // file is an item but has no rules, so the line leaves it out. 2'000'000 bytes read as 2
        // MB, that is, in decimal units.
        QCOMPARE(package.summary(),
                 u"4 agent rules, 2 of them allow everything · 1 developer item 2 MB · build "
                 u"leftovers 1 byte · 2 permissions · 1 autostart entry · 1 cloud trace"_qs);
        // The rules, the dormant item and the leftovers; the permissions' app is still there.
        QCOMPARE(sorted(package.preselected()),
                 sorted({ids(package)[0], ids(package)[1], ids(package)[2], ids(package)[3], u"dev|/d/1"_qs,
                         u"left|/w/demo"_qs}));
    }

    void preselection_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QStringList>("ticked");
        // Written in sorted order, because the test compares it with the sorted set.
        QTest::newRow("own") << false
                             << QStringList{u"dev|/d/dormant"_qs, u"dev|/d/orphan"_qs,
                                            u"grant|org.gone|kTCCServiceCamera"_qs};
        QTest::newRow("someone else's") << true << QStringList{};
    }
    // Only dormant or orphaned items and gone apps known by their id are ticked in advance, and
    // nothing at all in someone else's project.
    void preselection()
    {
        QFETCH(bool, foreign);
        QFETCH(QStringList, ticked);
        Input given = input(foreign);
        // The developer items take indexes 0 to 2 and the permissions 3 to 5, which the checks
        // below rely on. A size of 0 does not drop a developer item, unlike the leftovers.
        given.dev = {dev(u"/d/dormant"_qs, DevSpace::Status::dormant({u"Demo"_qs}), 0),
                     dev(u"/d/orphan"_qs, DevSpace::Status::orphan(u"no project left"_qs), 0),
                     dev(u"/d/active"_qs, DevSpace::Status::active({u"Demo"_qs}), 0)};
        given.grants = {
            appFrom(u"org.gone"_qs, Freigaben::App::Origin::fehlt, false, {u"kTCCServiceCamera"_qs}),
            appFrom(u"/opt/gone/tool"_qs, Freigaben::App::Origin::fehlt, true, {u"kTCCServiceCamera"_qs}),
            appFrom(u"com.apple.Terminal"_qs, Freigaben::App::Origin::apple, false, {u"kTCCServiceCamera"_qs})};
        const Package package = build(given);
        QCOMPARE(sorted(package.preselected()), ticked);
        // A gone app known only by its path is told as gone, yet never ticked or cleaned.
        const Item& pathApp = package.items[4];
        QCOMPARE(pathApp.why, u"the app is gone"_qs);
        QVERIFY(!cleanable(pathApp));
        // Index 5 is the permission of the system's own Terminal. These checks run for both rows,
        // so being someone else's project takes away the ticks but leaves the reasons and what is
        // cleanable as they are.
        QVERIFY(!cleanable(package.items[5]));
        QCOMPARE(package.items[2].why, u"active: Demo"_qs);
    }

    void leftoversNeedABytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("item");
        QTest::newRow("0 bytes") << qint64(0) << false;
        QTest::newRow("1 byte") << qint64(1) << true;
    }
    void leftoversNeedABytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, item);
        Input given = input();
        // The path is listed in both rows; the sum of the bytes decides, so a folder that holds
        // nothing gives no item.
        given.leftovers = DiskWatch::ProjectSpace{.path = u"/w/demo"_qs, .leftovers = {{u"/w/demo/a"_qs, bytes}}};
        QCOMPARE(build(given).items.size(), std::size_t(item ? 1 : 0));
    }

    void summaryWording_data()
    {
        using Level = AgentRights::Level;
        QTest::addColumn<std::vector<AgentRights::Rule>>("rules");
        QTest::addColumn<int>("teamRules");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("summary");
        // The verb follows the count of wide rules: "1 of them allows" here, "2 of them allow" in
        // everyKindInBuildOrder.
        QTest::newRow("one wide rule") << std::vector{rule(u"Bash(*)"_qs, Level::weit)} << 0 << 0
                                       << u"1 agent rule, 1 of them allows everything"_qs;
        // A risky rule counts as an agent rule but does not add the words about allowing
        // everything.
        QTest::newRow("plain rules") << std::vector{rule(u"Read"_qs, Level::normal), rule(u"Edit"_qs, Level::riskant)}
                                     << 0 << 0 << u"2 agent rules"_qs;
        // The element type is spelled out because it cannot be deduced from an empty list.
        QTest::newRow("one team rule, one job")
            << std::vector<AgentRights::Rule>{} << 1 << 1 << u"1 team rule in the repo · 1 autostart entry"_qs;
        QTest::newRow("team rules, two jobs")
            << std::vector<AgentRights::Rule>{} << 3 << 2 << u"3 team rules in the repo · 2 autostart entries"_qs;
    }
    void summaryWording()
    {
        QFETCH(std::vector<AgentRights::Rule>, rules);
        QFETCH(int, teamRules);
        QFETCH(int, jobs);
        QFETCH(QString, summary);
        using SourceKind = AgentRights::Source::Kind;
        Input given = input();
        if (!rules.empty())
            given.agentSources.push_back(source(SourceKind::claudeLocal, u"/w/demo/.claude/l.json"_qs, rules));
        // Added even when teamRules is 0, so the first two rows also check that a repo file
        // without rules stays out of the summary. The parentheses make teamRules copies of one
        // rule; equal rules are counted singly, so 3 gives "3 team rules".
        given.agentSources.push_back(
            source(SourceKind::claudeProject, u"/w/demo/.claude/settings.json"_qs,
                   std::vector(std::size_t(teamRules), rule(u"Read"_qs, AgentRights::Level::normal))));
        for (int i = 0; i < jobs; ++i) {
            Autostart::Job job;
            job.label = u"job"_qs + QString::number(i);
            // Each job gets its own plist, since a job's id is built from that path.
            job.plist = u"/j/"_qs + QString::number(i);
            given.jobs.push_back(job);
        }
        QCOMPARE(build(given).summary(), summary);
    }

    // With a reference the id does not depend on the detail text: "App" is passed in both rows but
    // appears only in the id of the second.
    void cloudTraceIds_data()
    {
        QTest::addColumn<std::optional<QString>>("ref");
        QTest::addColumn<QString>("id");
        QTest::newRow("with a reference") << std::optional(u"demo-api"_qs) << u"cloud|Fly.io·demo-api"_qs;
        QTest::newRow("without one: its detail") << std::optional<QString>() << u"cloud|Fly.io·App"_qs;
    }
    void cloudTraceIds()
    {
        QFETCH(std::optional<QString>, ref);
        QFETCH(QString, id);
        Input given = input();
        given.cloud = {{.provider = u"Fly.io"_qs, .detail = u"App"_qs, .ref = ref, .action = u"Delete"_qs}};
        const Package package = build(given);
        // One trace gives one item, so front() is that trace.
        QCOMPARE(package.items.front().id, id);
        QVERIFY(package.items.front().remote);
        QVERIFY(!cleanable(package.items.front()));
    }
};

// The moc include below belongs to this class, whose Q_OBJECT sits in a .cpp file.
TAVRIN_TEST(ProjectAttachmentsTest)
#include "ProjectAttachmentsTest.moc"
