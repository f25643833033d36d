#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Projects/RowActions.h"
#include "Tavrin/Projects/RowPayload.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// What the hooks and the desktop were asked, one line per call: "address https://…",
// "folder /…", "project ID", …
struct RowActionsCalls {
    QStringList lines;
    std::shared_ptr<test::FakeDesktopOpener> desktop = std::make_shared<test::FakeDesktopOpener>(&lines);

    RowHooks hooks()
    {
        RowHooks hooks;
        hooks.openTerminal = [this](const QString& path) { lines << "terminal " + path; };
        hooks.openEditor = [this](const QString& path) { lines << "editor " + path; };
        hooks.showProject = [this](const QUuid& id) { lines << "project " + RowPayload::ofId(id); };
        hooks.showGoals = [this](const QUuid& id) { lines << "goals " + RowPayload::ofId(id); };
        hooks.showCosts = [this](const QString& path) { lines << "costs " + path; };
        hooks.deleteProject = [this](const QUuid& id) { lines << "delete " + RowPayload::ofId(id); };
        hooks.remoteArchive = [this](const GitHubRepo& repo) { lines << "archive " + repo.slug; };
        hooks.remoteDelete = [this](const GitHubRepo& repo) { lines << "remote delete " + repo.slug; };
        return hooks;
    }
};

// A store over real repositories with the steering slice, and the table's rows: its projects
// and two repositories only on GitHub.
struct RowActionsTable {
    StoreFixture fixture;
    SteeringStore* steering = nullptr;
    RowActionsCalls calls;
    std::vector<PriorityProject> local;
    std::vector<GitHubRepo> remote;
    std::unique_ptr<RowActions> actions;

    explicit RowActionsTable(const QStringList& names)
    {
        steering = &fixture.store().attach<SteeringStore>();
        fixture.store().attach<LifecycleStore>();
        fixture.watch(fixture.repositories(QStringLiteral("projects"), names));
        for (const FolderCache& row : fixture.store().state().cachedFolders) {
            PriorityProject project;
            project.id = row.id;
            project.name = row.displayName;
            project.path = row.path;
            local.push_back(project);
        }
        for (const QString& name : {QStringLiteral("alpha"), QStringLiteral("beta")}) {
            GitHubRepo repo;
            repo.name = name;
            repo.slug = QStringLiteral("me/") + name;
            repo.url = QStringLiteral("https://github.com/me/") + name;
            remote.push_back(repo);
        }
        RowActions::Rows rows;
        rows.local = [this](const QString& idText) -> std::optional<PriorityProject> {
            for (const PriorityProject& each : local)
                if (RowPayload::ofId(each.id) == idText)
                    return each;
            return std::nullopt;
        };
        // Case-blind on purpose: the actions themselves insist on the exact slug.
        rows.remote = [this](const QString& slug) -> std::optional<GitHubRepo> {
            for (const GitHubRepo& each : remote)
                if (each.slug.compare(slug, Qt::CaseInsensitive) == 0)
                    return each;
            return std::nullopt;
        };
        fixture.store().setDesktop(calls.desktop);
        actions = std::make_unique<RowActions>(fixture.store(), rows, calls.hooks());
    }
    PriorityProject& project(const QString& name)
    {
        for (PriorityProject& each : local)
            if (each.name == name)
                return each;
        qFatal("no project %s", qPrintable(name));
    }
    std::optional<SteeringItem> item(const QString& name) const
    {
        for (const SteeringItem& each : steering->rows().steeringItems())
            if (each.name == name)
                return each;
        return std::nullopt;
    }
    QString id(const QString& name) { return RowPayload::ofId(project(name).id); }
};

} // namespace

class RowActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "Park" chosen from a row's menu records a park decision for that project alone, in the
    // record on disk; "Undo Decision" from the next menu takes it back.
    void parkFromTheMenuRecordsAParkDecision()
    {
        RowActionsTable table({"atlas", "beacon"});
        QTRY_VERIFY(table.item("atlas"));
        // A GitHub-only row, or a project without a steering row, has no menu.
        QVERIFY(table.actions->menuFor(u"me/alpha"_qs).empty());
        QVERIFY(table.actions->menuFor(RowPayload::ofId(QUuid::createUuid())).empty());
        const auto entries = table.actions->menuFor(table.id("atlas"));
        const auto park = std::find_if(entries.begin(), entries.end(),
                                       [](const RowMenuEntry& entry) { return entry.title == u"Park"_qs; });
        QVERIFY(park != entries.end());
        table.actions->perform(*park);
        QTRY_VERIFY_WITH_TIMEOUT(table.item("atlas")->decision
                                     && table.item("atlas")->decision->verdict == PortfolioDecision::Verdict::Park,
                                 20000);
        QTRY_VERIFY(!table.steering->writes().writing(table.project("atlas").id));
        const auto stored = StoreFixture::record(table.project("atlas").path);
        QVERIFY(stored && stored->decision && stored->decision->verdict == PortfolioDecision::Verdict::Park);
        QVERIFY(!table.item("beacon")->decision);

        const auto next = table.actions->menuFor(table.id("atlas"));
        const auto undo = std::find_if(next.begin(), next.end(),
                                       [](const RowMenuEntry& entry) { return entry.title == u"Undo Decision"_qs; });
        QVERIFY(undo != next.end());
        table.actions->perform(*undo);
        QTRY_VERIFY_WITH_TIMEOUT(!table.item("atlas")->decision, 20000);
    }

    // A payload that does not parse, or names no row, does nothing at all.
    void unresolvedPayloadsDoNothing()
    {
        RowActionsTable table({"atlas"});
        QTRY_VERIFY(table.item("atlas"));
        const QString unknown = RowPayload::ofId(QUuid::createUuid());
        table.actions->decideVerdict(u"atlas|park"_qs);
        table.actions->decideVerdict(unknown + u"|park"_qs);
        table.actions->decideVerdict(table.id("atlas") + u"|Park"_qs);
        table.actions->acceptProposal(u"not an id"_qs);
        table.actions->setGoal(unknown);
        table.actions->deleteProject(unknown);
        table.actions->nameClicked(u"atlas"_qs);
        table.actions->openGitHub(unknown);
        table.actions->remoteDelete(u"ME/alpha"_qs); // slugs match exactly
        table.actions->remoteArchive(u"alpha"_qs);
        table.actions->showCosts(QString());
        // What an action starts runs on the I/O pool and answers as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&table.fixture.store()));
        QCOMPARE(table.calls.lines, QStringList());
        QVERIFY(!table.item("atlas")->decision);
        QCOMPARE(table.fixture.store().state().selectedProjectIds, QSet<QUuid>());
    }

    // The local row's controls and the GitHub-only row's buttons reach the hooks with the row's
    // own target; "Open on GitHub" and the commit open the web page built from the slug, so an
    // ssh remote opens its page and a token in a remote never reaches the browser.
    void rowControlsReachTheirTargets()
    {
        RowActionsTable table({"atlas", "beacon", "comet"});
        PriorityProject& atlas = table.project("atlas");
        atlas.githubUrl = u"git@github.com:me/atlas.git"_qs;
        atlas.headSha = u"0123abcd"_qs;
        table.project("beacon").githubUrl = u"https://x-access-token:ghp_SECRET@github.com/me/beacon.git"_qs;
        table.project("comet").githubUrl = u"https://gitlab.com/me/comet.git"_qs;
        table.remote[1].url = u"javascript:alert(1)"_qs;
        const QString id = table.id("atlas");

        table.actions->nameClicked(id);
        table.actions->openFinder(id);
        table.actions->openTerminal(id);
        table.actions->openVSCode(id);
        table.actions->openGitHub(id);
        table.actions->commitClicked(id);
        table.actions->openGitHub(table.id("beacon"));
        table.actions->commitClicked(table.id("beacon")); // no commit hash: nothing
        table.actions->openGitHub(table.id("comet")); // not GitHub: nothing
        table.actions->showCosts(atlas.path);
        table.actions->deleteProject(id);
        table.actions->remoteOpen(u"me/alpha"_qs);
        table.actions->remoteOpen(u"me/beta"_qs); // no web address: nothing
        table.actions->remoteArchive(u"me/alpha"_qs);
        table.actions->remoteDelete(u"me/beta"_qs);
        QCOMPARE(
            table.calls.lines,
            (QStringList{"project " + id, "folder " + atlas.path, "terminal " + atlas.path, "editor " + atlas.path,
                         "address https://github.com/me/atlas", "address https://github.com/me/atlas/commit/0123abcd",
                         "address https://github.com/me/beacon", "costs " + atlas.path, "delete " + id,
                         "address https://github.com/me/alpha", "archive me/alpha", "remote delete me/beta"}));

        // The select box ticks and unticks the project for the batch deep analysis.
        table.actions->checkboxToggled(id);
        QCOMPARE(table.fixture.store().state().selectedProjectIds, QSet<QUuid>{atlas.id});
        table.actions->checkboxToggled(table.id("comet"));
        table.actions->checkboxToggled(id);
        QCOMPARE(table.fixture.store().state().selectedProjectIds, QSet<QUuid>{table.project("comet").id});
    }
};

TAVRIN_TEST(RowActionsTest)
#include "RowActionsTest.moc"
