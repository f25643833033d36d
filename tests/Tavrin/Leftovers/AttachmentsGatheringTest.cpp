#include "Tavrin/Leftovers/AttachmentsGathering.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::AttachmentsGathering;
using Verdict = PortfolioDecision::Verdict;

namespace {

const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

SteeringItem row(const QString& name, const QString& path, std::optional<Verdict> decided)
{
    SteeringItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.path = path;
    if (decided) {
        PortfolioDecision decision;
        decision.verdict = *decided;
        item.decision = decision;
    }
    return item;
}

AgentRights::Source localSettings(const QString& path)
{
    AgentRights::Source source;
    source.kind = AgentRights::Source::Kind::claudeLocal;
    source.path = path;
    source.rules = {{u"Bash(*)"_qs, AgentRights::Level::weit, u"any command"_qs}};
    return source;
}

Freigaben::App app(const QString& client, std::optional<QString> path, std::optional<QString> project)
{
    Freigaben::App found;
    found.client = client;
    found.name = client;
    found.path = std::move(path);
    found.project = std::move(project);
    found.origin = Freigaben::App::Origin::projekt;
    found.grants = {{.service = u"kTCCServiceCamera"_qs, .client = client}};
    return found;
}

Autostart::Job job(const QString& label, std::optional<QString> program, std::optional<QString> project)
{
    Autostart::Job found;
    found.label = label;
    found.plist = u"/p/"_qs + label;
    found.program = std::move(program);
    found.project = std::move(project);
    return found;
}

QStringList packedIds(const std::optional<ProjectAttachments::Package>& package)
{
    QStringList found;
    if (package)
        for (const ProjectAttachments::Item& item : package->items)
            found << item.id;
    return found;
}

} // namespace

// What belongs to one project: by path inside its folder and not a nested project's, by name
// only when the name is unique; and for which verdicts there is a package at all.
class AttachmentsGatheringTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verdicts_data()
    {
        QTest::addColumn<std::optional<Verdict>>("decided");
        QTest::addColumn<std::optional<Verdict>>("given");
        QTest::addColumn<std::optional<Verdict>>("packed"); // none: no package
        QTest::newRow("no decision, none given")
            << std::optional<Verdict>() << std::optional<Verdict>() << std::optional<Verdict>();
        QTest::newRow("decided to continue")
            << std::optional(Verdict::Weiter) << std::optional<Verdict>() << std::optional<Verdict>();
        QTest::newRow("decided to stop") << std::optional(Verdict::Stopp) << std::optional<Verdict>()
                                         << std::optional(Verdict::Stopp);
        QTest::newRow("the given verdict wins")
            << std::optional(Verdict::Park) << std::optional(Verdict::Merge) << std::optional(Verdict::Merge);
        QTest::newRow("given continue") << std::optional(Verdict::Stopp) << std::optional(Verdict::Weiter)
                                        << std::optional<Verdict>();
    }
    void verdicts()
    {
        QFETCH(std::optional<Verdict>, decided);
        QFETCH(std::optional<Verdict>, given);
        QFETCH(std::optional<Verdict>, packed);
        const SteeringItem item = row(u"app"_qs, u"/w/app"_qs, decided);
        const auto package = attachments(item, {item}, {}, {}, given, now);
        QCOMPARE(package.has_value(), packed.has_value());
        if (package) {
            QCOMPARE(package->verdict, *packed);
            QVERIFY(package->items.empty()); // missing reports read as nothing found
        }
    }

    // /w/app holds the project /w/app/inner; /w/app2 stands beside it.
    void pathsAndNames_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("twinName"); // a second project named "app" elsewhere
        QTest::addColumn<QStringList>("found");
        QTest::newRow("outer, unique name") << u"/w/app"_qs << false
                                            << QStringList{u"rule|/w/app/.claude/settings.local.json|Bash(*)"_qs,
                                                           u"dev|/d/app"_qs,
                                                           u"left|/w/app"_qs,
                                                           u"grant|org.app.main|kTCCServiceCamera"_qs,
                                                           u"grant|org.app.named|kTCCServiceCamera"_qs,
                                                           u"grant|org.app.inner|kTCCServiceCamera"_qs,
                                                           u"job|/p/app.main"_qs,
                                                           u"job|/p/app.named"_qs};
        QTest::newRow("outer, name shared")
            << u"/w/app"_qs << true
            << QStringList{u"rule|/w/app/.claude/settings.local.json|Bash(*)"_qs, u"left|/w/app"_qs,
                           u"grant|org.app.main|kTCCServiceCamera"_qs, u"job|/p/app.main"_qs};
        QTest::newRow("inner") << u"/w/app/inner"_qs << false
                               << QStringList{u"rule|/w/app/inner/.claude/settings.local.json|Bash(*)"_qs,
                                              u"grant|org.app.inner|kTCCServiceCamera"_qs};
        QTest::newRow("the sibling with a longer name")
            << u"/w/app2"_qs << false
            << QStringList{u"rule|/w/app2/.claude/settings.local.json|Bash(*)"_qs,
                           u"grant|org.app2|kTCCServiceCamera"_qs};
    }
    void pathsAndNames()
    {
        QFETCH(QString, project);
        QFETCH(bool, twinName);
        QFETCH(QStringList, found);
        std::vector<SteeringItem> all{row(u"app"_qs, u"/w/app"_qs, Verdict::Stopp),
                                      row(u"inner"_qs, u"/w/app/inner"_qs, Verdict::Park),
                                      row(u"app2"_qs, u"/w/app2"_qs, Verdict::Merge)};
        if (twinName)
            all.push_back(row(u"app"_qs, u"/x/app"_qs, std::nullopt));
        AgentRights::Report rules;
        AgentRights::Source global = localSettings(u"/w/app/.claude/global.json"_qs);
        global.kind = AgentRights::Source::Kind::claudeGlobal;
        rules.sources = {localSettings(u"/w/app/.claude/settings.local.json"_qs),
                         localSettings(u"/w/app/inner/.claude/settings.local.json"_qs),
                         localSettings(u"/w/app2/.claude/settings.local.json"_qs), global};
        Freigaben::Report permissions;
        permissions.apps = {app(u"org.app.main"_qs, u"/w/app/build/App"_qs, std::nullopt),
                            app(u"org.app.named"_qs, std::nullopt, u"app"_qs),
                            // Inside the inner project, yet it names the outer one.
                            app(u"org.app.inner"_qs, u"/w/app/inner/App"_qs, u"app"_qs),
                            app(u"org.app2"_qs, u"/w/app2/App"_qs, std::nullopt)};
        Autostart::Report autostart;
        autostart.jobs = {job(u"app.main"_qs, u"/w/app/bin/run"_qs, std::nullopt),
                          job(u"app.named"_qs, std::nullopt, u"app"_qs),
                          job(u"app.other"_qs, u"/elsewhere/run"_qs, std::nullopt)};
        DevSpace::Report devSpace;
        devSpace.items = {
            {.path = u"/d/app"_qs, .title = u"d"_qs, .status = DevSpace::Status::dormant({u"app"_qs})},
            {.path = u"/d/both"_qs, .title = u"d"_qs, .status = DevSpace::Status::dormant({u"app"_qs, u"app2"_qs})},
            {.path = u"/d/busy"_qs, .title = u"d"_qs, .status = DevSpace::Status::active({u"app"_qs})}};
        DiskWatch::Report disk;
        disk.projects = {{.path = u"/w/app"_qs, .leftovers = {{u"/w/app/build"_qs, 10}}},
                         {.path = u"/w/app/inner"_qs, .leftovers = {}}};
        const auto item = std::ranges::find(all, project, &SteeringItem::path);
        const auto package = attachments(*item, all, {&rules, &permissions, &autostart, &devSpace, &disk}, {},
                                         std::nullopt, now);
        QCOMPARE(packedIds(package), found);
    }

    void foreignRepositories_data()
    {
        QTest::addColumn<RepoOrigin>("origin");
        QTest::addColumn<bool>("fork");
        QTest::addColumn<bool>("foreign");
        QTest::newRow("own") << RepoOrigin::OwnPersonal << false << false;
        QTest::newRow("someone else's") << RepoOrigin::Foreign << false << true;
        QTest::newRow("own fork") << RepoOrigin::OwnOrg << true << true;
    }
    void foreignRepositories()
    {
        QFETCH(RepoOrigin, origin);
        QFETCH(bool, fork);
        QFETCH(bool, foreign);
        SteeringItem item = row(u"app"_qs, u"/w/app"_qs, Verdict::Stopp);
        item.origin = origin;
        item.isFork = fork;
        QCOMPARE(attachments(item, {item}, {}, {}, std::nullopt, now)->foreign, foreign);
    }

    // An adviser switched off for a folder holds for what lies in it, unless a watch folder
    // deeper down has it on.
    void advisorSwitch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("in the inner folder, on") << u"/code/client/mine/app"_qs << true;
        QTest::newRow("in the outer folder, off") << u"/code/client/app"_qs << false;
        QTest::newRow("the outer folder itself") << u"/code/client"_qs << false;
        QTest::newRow("a name that only starts alike") << u"/code/clients/app"_qs << true;
        QTest::newRow("outside every folder") << u"/elsewhere/app"_qs << true;
    }
    void advisorSwitch()
    {
        QFETCH(QString, path);
        QFETCH(bool, allowed);
        WatchFolder outer = WatchFolder::create(u"/code/client"_qs);
        outer.advisorOff = true;
        outer.enabled = false; // whether the folder is watched plays no part
        WatchFolder inner = WatchFolder::create(u"/code/client/mine"_qs);
        QCOMPARE(advisorAllowed(path, {inner, outer}), allowed);
        QCOMPARE(advisorAllowed(path, {outer, inner}), allowed);
    }
};

TAVRIN_TEST(AttachmentsGatheringTest)
#include "AttachmentsGatheringTest.moc"
