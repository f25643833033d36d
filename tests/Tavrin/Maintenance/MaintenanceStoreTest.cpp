#include "Tavrin/Maintenance/MaintenanceStore.h"
#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/ProjectCache.h"
#include "common/BoundedRead.h"
#include "common/Dates.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/FakeGh.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/ComebackProjects.h"
#include "tests/support/store/FixedSteering.h"
#include "tests/support/store/RecordWrites.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::FixedSteering;
using test::steeringRow;
using test::StoreFixture;
using test::strongProject;

namespace {

QJsonObject repoNode(const QString& name, qint64 stars)
{
    const QJsonObject none{{u"totalCount"_qs, 0}, {u"nodes"_qs, QJsonArray()}};
    return {{u"name"_qs, name},
            {u"nameWithOwner"_qs, QString(u"me/"_qs + name)},
            {u"url"_qs, QString(u"https://github.com/me/"_qs + name)},
            {u"isPrivate"_qs, false},
            {u"isFork"_qs, false},
            {u"isArchived"_qs, false},
            {u"pushedAt"_qs, u"2026-01-10T08:00:00Z"_qs},
            {u"stargazerCount"_qs, double(stars)},
            {u"viewerHasStarred"_qs, false},
            {u"pullRequests"_qs, none},
            {u"issues"_qs, none}};
}

// What gh prints for the listing: the query's --jq gives one repository object per line.
QString listingLines(const QJsonArray& nodes)
{
    QStringList lines;
    for (const QJsonValue& node : nodes)
        lines << QString::fromUtf8(QJsonDocument(node.toObject()).toJson(QJsonDocument::Compact));
    return lines.join(u'\n') + u'\n';
}

QStringList askedPaths(const test::FakeAIProvider& ai)
{
    QStringList paths;
    for (const test::FakeAIProvider::Call& call : ai.calls()) {
        if (call.operation == test::FakeAIProvider::Operation::DemandVerdict)
            paths << call.input;
    }
    return paths;
}

// A rated project well worth coming back to on its scores alone.
// A watched folder whose "alpha" is known and whose "beta" came after the last discovery.
void watchAlphaThenAddBeta(StoreFixture& fixture)
{
    fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
    fixture.repositories(u"watch"_qs, {u"beta"_qs});
}

} // namespace

class MaintenanceStoreTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dailyRunWritesGitFactsIntoEveryRecord()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString folder = fixture.repositories(u"watch"_qs, {u"alpha"_qs, u"beta"_qs, u"gamma"_qs});
        fixture.watch(folder);
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; }); // no triage: only the cheap facts
        const QDateTime at = QDateTime::currentDateTimeUtc();
        store.setClock([at] { return at; });
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(store.state().discoveredProjects.size(), size_t(3));
        for (const auto& project : store.state().discoveredProjects) {
            const std::optional<WibbeltData> record = StoreFixture::record(project.path);
            QVERIFY2(record, qPrintable(project.path));
            QVERIFY(record->git.isRepo);
            QVERIFY(record->git.lastCommitDate.has_value());
            QVERIFY(record->scan && record->scan->git);
        }
        QCOMPARE(store.state().config.maintenance.lastDailyRun, std::optional(at));
    }

    // A repository's facts and their stamp reach its record in one write, and the stamp holds
    // the folder as it is then.
    void aDailyRunWritesGitFactsWithTheirStampAtOnce()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        const std::vector<WibbeltStore::DiscoveredProject> projects = store.state().discoveredProjects;
        QCOMPARE(projects.size(), size_t(1));
        const QString path = projects.front().path;
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; }); // no triage: only the cheap facts
        test::RecordWrites writes(path);
        QVERIFY(writes.watching());
        fixture.await(maintenance.runDailyMaintenance());

        QCOMPARE(writes.count(), 1);
        QVERIFY(writes.watching());
        const std::optional<WibbeltData> record = StoreFixture::record(path);
        QVERIFY(record);
        QVERIFY(record->git.isRepo);
        QCOMPARE(record->git.lastCommitMessage, std::optional(u"Start alpha"_qs));
        QVERIFY(record->scan && record->scan->git);
        const auto stale = fixture.await(store.cache().staleProjects(projects, ScanTier::Git));
        QCOMPARE(stale, std::optional(std::vector<WibbeltStore::DiscoveredProject>{}));
    }

    // Facts older than five days that git cannot read again (no git to be found) stay as they
    // were, the reason goes to the log, and the stamp alone is renewed: the next run leaves the
    // folder alone until it is stale again.
    void aRepositoryGitCannotReadIsStampedAndLeftUntilStale()
    {
        QDateTime at = QDateTime::currentDateTimeUtc(); // outlives the store, which reads it
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.setClock([&at] { return at; });
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        const std::vector<WibbeltStore::DiscoveredProject> projects = store.state().discoveredProjects;
        QCOMPARE(projects.size(), size_t(1));
        const QString path = projects.front().path;
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; });
        fixture.await(maintenance.runDailyMaintenance());
        std::optional<WibbeltData> read = StoreFixture::record(path);
        QVERIFY(read && read->git.isRepo && read->scan && read->scan->git);
        const QString aged = dates::toIso8601(at.addDays(-6));
        read->scan->git->at = aged;
        store.scanner()->writeWibbeltFile(*read, ProjectScanner::recordPath(path));
        fixture.await(store.cache().refreshCache());

        QTemporaryDir noTools;
        const test::ScopedVariable toolPath("TAVRIN_TOOL_PATH", noTools.path().toUtf8());
        const test::CapturedMessages messages;
        test::RecordWrites writes(path);
        QVERIFY(writes.watching());
        at = at.addSecs(30 * 3600);
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(writes.count(), 1);
        QVERIFY(messages.atInfoOrAbove(u"git facts of alpha not stored"_qs));
        const std::optional<WibbeltData> stamped = StoreFixture::record(path);
        QVERIFY(stamped && stamped->scan && stamped->scan->git);
        QCOMPARE(stamped->git, read->git);
        const std::optional<QDateTime> renewed = dates::parseIso8601(stamped->scan->git->at);
        QVERIFY(renewed);
        QVERIFY2(renewed->secsTo(at) < MaintenanceStore::gitFactsMaxAgeSeconds, qPrintable(stamped->scan->git->at));

        at = at.addSecs(30 * 3600);
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(store.state().config.maintenance.lastDailyRun, std::optional(at)); // the run took place
        QCOMPARE(writes.count(), 1);
        QVERIFY(writes.watching());
    }

    // A repository git cannot run in (a configuration past the cap on settings) gets no figure,
    // and the log says why once while that holds, not on every daily run; once git ran there
    // again, the next such failure is told anew.
    void aGitThatCannotRunIsToldOnceWhileItHolds()
    {
        QDateTime at = QDateTime::currentDateTimeUtc(); // outlives the store, which reads it
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.setClock([&at] { return at; });
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        const QString path = store.state().discoveredProjects.front().path;
        QFile config(path + u"/.git/config"_qs);
        const QByteArray plain = test::readFile(config.fileName());
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; });
        const test::CapturedMessages messages;
        const QString told = u"git facts of alpha not stored: git could not run in "_qs + path + u" ("_qs;
        const auto dailyRuns = [&](int runs) {
            for (int run = 0; run < runs; ++run) {
                at = at.addSecs(30 * 3600);
                fixture.await(maintenance.runDailyMaintenance());
            }
        };
        QVERIFY(config.resize(files::cap::settings + 1)); // sparse: the disk keeps next to nothing
        dailyRuns(3);
        QCOMPARE(messages.countAtInfoOrAbove(told), 1);
        const std::optional<WibbeltData> refused = StoreFixture::record(path);
        QVERIFY(!refused || !refused->git.isRepo);

        test::writeFile(config.fileName(), plain);
        dailyRuns(1);
        const std::optional<WibbeltData> read = StoreFixture::record(path);
        QVERIFY(read && read->git.isRepo);
        QVERIFY(config.resize(files::cap::settings + 1));
        // Fresh facts are read again only once old: five days on.
        at = at.addDays(5);
        dailyRuns(2);
        QCOMPARE(messages.countAtInfoOrAbove(told), 2);
    }

    void dailyRunCountsNewProjectsAndLeavesFreshFactsAlone()
    {
        QDateTime at = QDateTime::currentDateTimeUtc(); // outlives the store, which reads it
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString folder = fixture.repositories(u"watch"_qs, {u"alpha"_qs});
        fixture.watch(folder);
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; });
        store.setClock([&at] { return at; });
        fixture.await(maintenance.runDailyMaintenance());
        const QString alpha = store.state().discoveredProjects.front().path;
        const QString stampedFirst = StoreFixture::record(alpha)->scan->git->at;

        fixture.repositories(u"watch"_qs, {u"beta"_qs, u"gamma"_qs});
        at = at.addSecs(30 * 3600);
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(store.state().config.maintenance.newThisWeek, qint64(2));
        QCOMPARE(store.state().discoveredProjects.size(), size_t(3));
        // Facts read under five days ago of an unchanged repository are not read again.
        QCOMPARE(StoreFixture::record(alpha)->scan->git->at, stampedFirst);
    }

    // The background refresh starts once per run, after the rediscovery: it sees the project
    // that came meanwhile. Switched off, the run starts nothing.
    void aDailyRunStartsTheBackgroundRefreshAfterTheRediscovery()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        watchAlphaThenAddBeta(fixture);
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; });
        int started = 0;
        std::size_t projectsSeen = 0;
        maintenance.setBackgroundRefresh([&] {
            ++started;
            projectsSeen = store.state().discoveredProjects.size();
        });
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(started, 1);
        QCOMPARE(projectsSeen, std::size_t(2));
        store.changeConfig([](WibbeltConfig& config) { config.isEnabled = false; });
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(started, 1);
    }

    // The weekly report's best bet is the first project worth coming back to: the highest
    // ranked one is left out while the program proposes to stop it.
    void theBestBetIsNeverAProjectProposedToStop()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const FolderCache top = strongProject(u"atlas"_qs, 95);
        const FolderCache next = strongProject(u"borealis"_qs, 85);
        store.setCachedFolders({top, next});
        QCOMPARE(store.cache().prioritizedProjects().front().name, u"atlas"_qs);
        const QDateTime at = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        const FixedSteering steering({steeringRow(top, PortfolioDecision::Verdict::Stopp),
                                      steeringRow(next, PortfolioDecision::Verdict::Weiter)},
                                     at);
        ProjectReadModel::forOwners(store).provide<SteeringReading>(&steering);
        const auto detach = qScopeGuard(
            [&store] { ProjectReadModel::forOwners(store).provide<SteeringReading>(nullptr); });
        MaintenanceStore maintenance(store);
        store.setClock([at] { return at; });
        QCOMPARE(maintenance.weeklyDigest().text(),
                 u"2 projects in view (2 rated, 0 deep) · 2 waiting · best bet: borealis"_qs);
    }

    // The vault is brought in step once per run, before the projects are rediscovered, at the
    // run's time; the vocabulary run builds through its own hook.
    void aDailyRunBringsTheVaultInStepFirstAndTheVocabularyBuilds()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        watchAlphaThenAddBeta(fixture);
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; });
        const QDateTime at = QDateTime::fromString(u"2026-03-02T09:00:00Z"_qs, Qt::ISODate);
        store.setClock([at] { return at; });
        QList<QDateTime> synced;
        std::size_t projectsSeen = 0;
        maintenance.setVaultSync([&](QDateTime now) -> QCoro::Task<> {
            synced << now;
            projectsSeen = store.state().discoveredProjects.size();
            co_return;
        });
        int built = 0;
        maintenance.setVocabularyBuild([&]() -> QCoro::Task<> {
            ++built;
            co_return;
        });
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(synced, QList<QDateTime>{at});
        QCOMPARE(projectsSeen, std::size_t(1)); // beta came after the last discovery
        QCOMPARE(built, 0);
        fixture.await(maintenance.buildVocabulary());
        QCOMPARE(built, 1);
    }

    // The idea inbox comes in once per run, after the git facts, and only for a user with a
    // GitHub name.
    void aDailyRunSyncsTheIdeaInboxForAGitHubUser_data()
    {
        QTest::addColumn<QString>("githubUsername");
        QTest::addColumn<int>("syncs");
        QTest::newRow("with a GitHub name") << u"me"_qs << 1;
        QTest::newRow("without one") << QString() << 0;
    }

    void aDailyRunSyncsTheIdeaInboxForAGitHubUser()
    {
        QFETCH(QString, githubUsername);
        QFETCH(int, syncs);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        store.changeConfig([&](WibbeltConfig& config) { config.githubUsername = githubUsername; });
        MaintenanceStore maintenance(store);
        maintenance.setLimitGate([] { return true; });
        int synced = 0;
        bool factsFresh = false;
        maintenance.setIdeaInboxSync([&]() -> QCoro::Task<> {
            ++synced;
            const std::optional<WibbeltData> record = StoreFixture::record(
                store.state().discoveredProjects.front().path);
            factsFresh = record && record->scan && record->scan->git;
            co_return;
        });
        fixture.await(maintenance.runDailyMaintenance());
        QCOMPARE(synced, syncs);
        QCOMPARE(factsFresh, syncs == 1);
    }

    void switchedOffOrWithoutFoldersChangesNothing()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        MaintenanceStore maintenance(store);
        fixture.await(maintenance.runDailyMaintenance()); // no watch folders
        QVERIFY(!store.state().config.maintenance.lastDailyRun);
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        store.changeConfig([](WibbeltConfig& config) { config.isEnabled = false; });
        fixture.await(maintenance.runDailyMaintenance());
        QVERIFY(!store.state().config.maintenance.lastDailyRun);
        // Switched off, nothing writes the record: none on disk, or one without git facts.
        const auto record = StoreFixture::record(store.state().discoveredProjects.front().path);
        QVERIFY(!record || !record->scan);
    }

    void aCutShortQuarterMakesProgressAndKeepsItsStarJumps()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        test::FakeGh gh;
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs, u"beta"_qs}));
        auto ai = std::make_shared<test::FakeAIProvider>();
        store.setAIProvider(ai);
        // Both projects show business intent: each is asked for a demand verdict.
        for (const auto& project : store.state().discoveredProjects)
            store.scanner()->updateDemand(project, DemandVerdict{});
        fixture.await(store.cache().refreshCache());
        QString alphaPath;
        for (const auto& project : store.state().discoveredProjects)
            if (project.name == u"alpha")
                alphaPath = project.path;
        store.changeConfig([&alphaPath](WibbeltConfig& config) {
            config.githubUsername = u"me"_qs;
            config.maintenance.starBaseline.insert(alphaPath, 10);
        });
        gh.answer(GitHubInventory::listingArguments(u"me"_qs),
                  listingLines(QJsonArray{repoNode(u"alpha"_qs, 30), repoNode(u"beta"_qs, 1)}));
        MaintenanceStore maintenance(store);
        const QString jump = u"⭐ alpha: +20 stars since last quarter — someone out there is interested"_qs;

        ai->answerDemandVerdict(DemandVerdict{});
        qint64 left = -1;
        fixture.await([&]() -> QCoro::Task<> { left = co_await maintenance.runQuarterlyMaintenance(1); }());
        QCOMPARE(left, qint64(0));
        const MaintenanceConfig cut = store.state().config.maintenance;
        QVERIFY(!cut.lastQuarterlyRun);
        QCOMPARE(cut.quarterlyAlerts, QStringList{jump});
        QCOMPARE(cut.starBaseline.value(alphaPath), qint64(10));
        QCOMPARE(store.state().statusLine(), u"🧌 Maintenance: budget used up — the rest runs next time"_qs);
        QCOMPARE(askedPaths(*ai).size(), 1);

        ai->answerDemandVerdict(DemandVerdict{});
        fixture.await([&]() -> QCoro::Task<> { left = co_await maintenance.runQuarterlyMaintenance(1); }());
        const MaintenanceConfig done = store.state().config.maintenance;
        // The second run asked only about the project the first could not reach.
        const QStringList asked = askedPaths(*ai);
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0] != asked[1]);
        QVERIFY(done.lastQuarterlyRun.has_value());
        QCOMPARE(done.quarterlyAlerts, QStringList{jump});
        QCOMPARE(done.starBaseline.value(alphaPath), qint64(30));
    }

    void monthlyRunSpendsOnlyOnAChangedProjectSet()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        MaintenanceStore maintenance(store);
        qint64 left = -1;
        fixture.await([&]() -> QCoro::Task<> { left = co_await maintenance.runMonthlyMaintenance(0); }());
        QCOMPARE(left, qint64(0));
        QVERIFY(!store.state().config.maintenance.lastMonthlyRun);
        QCOMPARE(store.state().statusLine(), u"🧌 Maintenance: budget used up — the rest runs next time"_qs);

        fixture.await([&]() -> QCoro::Task<> { left = co_await maintenance.runMonthlyMaintenance(10); }());
        QCOMPARE(left, qint64(9));
        QVERIFY(store.state().config.maintenance.lastMonthlyRun.has_value());
    }
};

TAVRIN_TEST(MaintenanceStoreTest)
#include "MaintenanceStoreTest.moc"
