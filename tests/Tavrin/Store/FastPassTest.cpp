/*
 * Runs the fast pass of the scan store against throwaway git repositories and a fake AI provider,
 * and checks what it leaves behind: status line, cached rows, stored records and the date of the
 * last scan. A test queues the provider's answers or failures first, then has the fixture watch
 * its repositories, then starts a pass and waits for it. Passes are started directly through
 * runFastPass, or as the user's scan through aiScan, which the fixture then settles. The boolean
 * given to runFastPass forces a rating; without it, projects that are still fresh are skipped.
 * Where overlap matters, a ConcurrencyMeter wraps the fake and notes which projects were analysed.
 */
#include "tests/support/store/ConcurrencyMeter.h"
#include "tests/support/store/StatusLog.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreHooks.h"
#include "common/BoundedRead.h"
#include "common/Json.h"
#include "common/Text.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QSemaphore>
#include <QtTest>

using namespace tavrin;
using namespace std::chrono_literals;
using test::FakeAIProvider;
using test::StoreFixture;

namespace {

// The score comes back in the note too, so reports with different scores differ in their text as
// well.
ReEntryReport reportScoring(qint64 score)
{
    ReEntryReport report;
    report.overallGemScore = score;
    report.aiNote = QStringLiteral("note %1").arg(score);
    return report;
}

} // namespace

class FastPassTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFastPassRatesAtMostSixAtOnce()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        // 80 and 79 lie on either side of the gem limit. 80, 95, 81 and 99 count as gems, which
        // gives the four expected below; 79, 50, 10 and 0 do not.
        const QList<qint64> scores{80, 79, 95, 10, 50, 81, 0, 99};
        for (qint64 score : scores)
            fake->answerAnalyze(reportScoring(score));
        // Held until six run at once, then a second longer, within which a seventh would show.
        auto meter = test::ConcurrencyMeter::expecting(fake, 6, 1000ms);
        // The store talks to the meter, which passes the calls on. That is why the fake can still
        // be asked for its calls further down.
        store.setAIProvider(meter);
        std::vector<GemEntry> announced;
        int notices = 0;
        store.scans().setGemNotifier([&](std::vector<GemEntry> gems) -> QCoro::Task<> {
            announced = std::move(gems);
            ++notices;
            co_return;
        });
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(8)));
        // Set up after the projects are watched, so that the first line it holds is the pass's own
        // "0/8".
        test::StatusLog log(store);
        fixture.await(store.scans().runFastPass(store.state().discoveredProjects, true));

        // An exact match covers both directions: seven would break the limit, and five would mean
        // that the pass leaves a place unused.
        QCOMPARE(meter->mostAtOnce(), 6);
        QCOMPARE(meter->analysed().size(), 8);
        QCOMPARE(log.lines().first(), QStringLiteral("🤖 Quick scan: 0/8…"));
        QVERIFY(log.lines().contains(QStringLiteral("🤖 Quick scan: 7/8 local")));
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ 8/8 rated, 4 gems ✨"));
        QCOMPARE(notices, 1);
        // The notifier is called once for the whole pass with the gems together, not once for each
        // gem.
        QCOMPARE(announced.size(), size_t(4));
        QVERIFY(store.state().config.lastScanDate);
        // Loaded afresh, so the date must have been saved and not just set in memory.
        QVERIFY(WibbeltConfig::load().lastScanDate);
        // The progress counter is back at zero once the pass is over, ready for the next one.
        QCOMPARE(store.state().scanCompleted, qint64(0));
        QVERIFY(!store.state().isScanning);
        for (const FolderCache& row : store.state().cachedFolders) {
            QCOMPARE(row.tier(), Tier::Triaged);
            QVERIFY(row.scanStamp(ScanTier::Fast));
            QVERIFY(row.data->git.isRepo);
        }
        // The fast model of the configured provider, the analysis card, the user's template.
        for (const auto& call : fake->calls()) {
            QCOMPARE(call.model, QStringLiteral("sonnet"));
            QVERIFY(!call.deep);
        }

        // Nothing changed since: the next pass finds them all fresh and asks nobody.
        fixture.await(store.scans().runFastPass(store.state().discoveredProjects, false));
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ All 8 up to date — nothing to scan"));
        // The count is still the eight of the first pass, so the second sent nothing to the
        // provider.
        QCOMPARE(meter->analysed().size(), 8);
    }

    // The status line names what failed: the one error, or the first of several.
    void everyRatingFailing_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<QString>("status"); // up to the project that failed first
        QTest::newRow("one") << 1 << QStringLiteral("⚠️ 1 error: p00: model down");
        // Several ratings run at once, so which of p00 to p03 fails first is open. The row stops
        // at "p0", and the end of the line is checked separately.
        QTest::newRow("four") << 4 << QStringLiteral("⚠️ 4 errors, the first: p0");
    }
    void everyRatingFailing()
    {
        QFETCH(int, projects);
        QFETCH(QString, status);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        // One failure is queued for each project, so no call is left without a prepared outcome.
        for (int i = 0; i < projects; ++i)
            fake->fail(FakeAIProvider::Operation::Analyze, std::make_exception_ptr(std::runtime_error("model down")));
        store.setAIProvider(fake);
        int notices = 0;
        store.scans().setGemNotifier([&](std::vector<GemEntry> gems) -> QCoro::Task<> {
            // The sum tells the cases apart: a single call with no gems gives 1, two such calls
            // give 2, and a call with gems adds 100. The expected 1 thus means one call, with an
            // empty list.
            notices += gems.empty() ? 1 : 100;
            co_return;
        });
        QStringList tracked;
        store.hooks().setErrorTracker([&tracked](const QString& text) { tracked << text; });
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(projects)));
        fixture.await(store.scans().runFastPass(store.state().discoveredProjects, false));
        const QString shown = store.state().statusLine();
        // With one project the two halves overlap and cover the whole line; with four, just the
        // digit after "p0" stays open.
        QVERIFY2(shown.startsWith(status) && shown.endsWith(QStringLiteral(": model down")), qPrintable(shown));
        QCOMPARE(notices, 1);
        // Each failure is told to the error tracker too, by project.
        tracked.sort();
        QStringList expected;
        for (const QString& name : test::projectNames(projects))
            expected << QStringLiteral("fast scan ") + name + QStringLiteral(": model down");
        expected.sort();
        QCOMPARE(tracked, expected);
        // Nothing was rated: the portfolio is not marked as scanned.
        QCOMPARE(store.state().config.lastScanDate, std::nullopt);
        // The git facts written before the failure stay.
        QVERIFY(store.state().cachedFolders.front().data->git.isRepo);
    }

    // A repository git cannot run in (a configuration past the cap on settings) fails every pass
    // again: the status line counts it every time, and the log tells it once while it holds,
    // the pass's summary as the project's own line.
    void aGitThatCannotRunIsLoggedOncePerHolding()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        store.setAIProvider(fake);
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(2)));
        // The path is looked up by name, since nothing here promises the order of the discovered
        // projects.
        QString refused;
        for (const auto& project : store.state().discoveredProjects)
            if (project.name == u"p00")
                refused = project.path;
        QFile config(refused + QStringLiteral("/.git/config"));
        // One byte past the cap is enough to have the file refused.
        QVERIFY(config.resize(files::cap::settings + 1)); // sparse: the disk keeps next to nothing
        // Captured from here on, so that messages from setting up the repositories are not
        // counted.
        const test::CapturedMessages messages;
        const QString summary = QStringLiteral("1 error: p00: git could not run in ");
        for (int pass = 1; pass <= 3; ++pass) {
            // One answer a pass is enough: p00 fails at git and never asks the provider, so p01
            // takes it. The passes are forced, otherwise p01 would be fresh from the second one
            // on.
            fake->answerAnalyze(reportScoring(10));
            fixture.await(store.scans().runFastPass(store.state().discoveredProjects, true));
            const QString shown = store.state().statusLine();
            QVERIFY2(shown.startsWith(QStringLiteral("✅ 1/2 rated, 0 gems ✨ · ⚠️ ") + summary),
                     qPrintable(shown));
        }
        // Three passes with the same failure leave one entry. The status line, checked inside the
        // loop, still names it each time.
        QCOMPARE(messages.countAtInfoOrAbove(summary), 1);
        // The project's own entry is worded differently from the summary: it starts with "fast
        // p00" and ends with the path of the repository.
        QCOMPARE(messages.countAtInfoOrAbove(QStringLiteral("fast p00: git could not run in ") + refused), 1);
    }

    void withoutAProviderNothingIsRated()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        bool setUp = false;
        // The hook records that it was asked but installs no provider, so the pass still has none
        // when it returns.
        store.hooks().setProviderSetup([&setUp]() -> QCoro::Task<> {
            setUp = true;
            co_return;
        });
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(2)));
        fixture.await(store.scans().runFastPass(store.state().discoveredProjects, true));
        QVERIFY(setUp);
        QCOMPARE(store.state().statusLine(), QStringLiteral("⚠️ No AI provider"));
        // A pass that could not rate must not pass for a scan, or the portfolio would look up to
        // date.
        QCOMPARE(store.state().config.lastScanDate, std::nullopt);
        QVERIFY(!store.state().isScanning);
    }

    // The user's scan without a provider still saves what git knows of each project.
    void theUsersScanWithoutAProviderSavesTheGitFacts_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<QString>("status");
        // Both numbers count projects whose git facts were saved. The end of the line says that
        // none was rated, so the 2/2 is not taken for ratings.
        QTest::newRow("two projects") << 2 << u"⚠️ No AI provider: git facts of 2/2 projects saved, none rated"_qs;
        QTest::newRow("no project yet") << 0 << u"⚠️ No AI provider, and no project to scan yet"_qs;
    }

    void theUsersScanWithoutAProviderSavesTheGitFacts()
    {
        QFETCH(int, projects);
        QFETCH(QString, status);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.hooks().setProviderSetup([]() -> QCoro::Task<> { co_return; });
        // With no projects nothing is watched, and the list of discovered projects stays empty.
        if (projects > 0)
            fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(projects)));
        // aiScan starts the work and returns without a task to await, so the fixture has to settle
        // before anything is checked.
        store.scans().aiScan();
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().statusLine(), status);
        QVERIFY(!store.state().isScanning);
        QCOMPARE(store.state().config.lastScanDate, std::nullopt);
        QCOMPARE(qsizetype(store.state().cachedFolders.size()), qsizetype(projects));
        for (const FolderCache& row : store.state().cachedFolders) {
            // Asked for by path and not taken from the row, so the facts must have reached the
            // stored record. Each test repository has a single commit.
            const auto record = StoreFixture::record(row.path);
            QVERIFY2(record && record->git.isRepo && record->git.totalCommits == 1, qPrintable(row.path));
        }
    }

    void twoPassesNeverRateTheSameProject()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        // Five answers for two passes over five projects: a project rated twice would need a
        // sixth.
        for (int i = 0; i < 5; ++i)
            fake->answerAnalyze(reportScoring(40));
        auto meter = std::make_shared<test::ConcurrencyMeter>(fake, 8, 40ms);
        store.setAIProvider(meter);
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(5)));
        const auto projects = store.state().discoveredProjects;
        int ended = 0;
        // The lambda captures by reference and its captures live in the closure, not in the
        // coroutine. It therefore needs a name and has to outlive both tasks.
        auto pass = [&]() -> QCoro::Task<> {
            // Not forced: each pass first waits for its freshness check, and the other starts meanwhile.
            co_await store.scans().runFastPass(projects, false);
            ++ended;
        };
        // A QCoro task runs at once up to its first suspension, so both passes are under way
        // before the event loop turns again.
        QCoro::Task<> first = pass();
        QCoro::Task<> second = pass();
        QTRY_COMPARE_WITH_TIMEOUT(ended, 2, 20000);
        QStringList analysed = meter->analysed();
        QCOMPARE(analysed.size(), 5);
        analysed.removeDuplicates();
        // The size is the same before and after duplicates are removed: five analyses, of five
        // different projects.
        QCOMPARE(analysed.size(), 5);
        QVERIFY(!store.state().isScanning);
        // The line counts each project once, although two passes were asked to rate it.
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ 5/5 rated, 0 gems ✨"));
    }

    // A commit made while the provider rates was not in what it read: the rating is stamped with
    // the folder as the git facts saw it, so an unforced pass rates the project again.
    void aCommitWhileTheProviderRatesLeavesTheRatingStale()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        // Two different scores show which pass wrote the record: 40 comes from the first, 41 from
        // the second.
        fake->answerAnalyze(reportScoring(40));
        fake->answerAnalyze(reportScoring(41));
        store.setAIProvider(fake);
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(1)));
        const auto projects = store.state().discoveredProjects;
        const QString path = projects.front().path;
        // The hook runs while the call is pending, after the git facts were taken and before the
        // rating is stored. That is the gap in which the commit has to fall.
        fake->setBeforeAnswer([path](const FakeAIProvider::Call&) {
            test::GitRepo::existing(path).commit(QStringLiteral("late.txt"), "late", QStringLiteral("late"));
        });
        fixture.await(store.scans().runFastPass(projects, true));
        // Cleared so that the second pass meets a quiet folder and makes no further commit.
        fake->setBeforeAnswer({});
        QCOMPARE(StoreFixture::record(path)->scoring.overallGemScore, std::optional<qint64>(40));

        fixture.await(store.scans().runFastPass(projects, false));
        // Two calls prove that the unforced pass did not skip the project. Had the rating been
        // stamped with the folder as it was at the end, there would be just one.
        QCOMPARE(fake->calls().size(), size_t(2));
        QCOMPARE(StoreFixture::record(path)->scoring.overallGemScore, std::optional<qint64>(41));
    }

    // A pass over projects another pass is rating ends once their ratings are in: what follows
    // it (the maintenance's weekly report) counts them as rated.
    void aPassOverProjectsAnotherRatesEndsWithTheirRatings()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        for (int i = 0; i < 2; ++i)
            fake->answerAnalyze(reportScoring(70));
        QSemaphore gate; // closed until the second pass has been asked
        // Each call takes the permit and hands it straight back, so a single release lets both
        // waiting calls through, one after the other.
        fake->setBeforeAnswer([&gate](const FakeAIProvider::Call&) {
            gate.acquire();
            gate.release();
        });
        // A failed check returns from the test early. Without this guard the held calls would then
        // wait for a permit that never comes; after a normal run the extra permit does no harm.
        const auto open = qScopeGuard([&gate] { gate.release(); });
        store.setAIProvider(fake);
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(2)));
        const auto projects = store.state().discoveredProjects;
        QCoro::Task<> first = store.scans().runFastPass(projects, true);
        QTRY_VERIFY(!fake->calls().empty()); // the first pass holds both projects
        QCoro::Task<> second = store.scans().runFastPass(projects, true);
        // Even forced, the second pass must wait here: its projects are taken, and their ratings
        // are still held at the gate.
        QVERIFY(!second.isReady());
        gate.release();
        // The second pass is awaited before the first on purpose: the ratings have to be in when
        // it ends, without help from waiting for the other.
        fixture.await(std::move(second));
        const auto rated = std::count_if(store.state().cachedFolders.begin(), store.state().cachedFolders.end(),
                                         [](const FolderCache& row) { return row.gemScore() == 70; });
        QCOMPARE(rated, 2);
        QCOMPARE(fake->calls().size(), size_t(2)); // still rated once each
        // Awaited as well, so that the first pass does not run on while the locals it uses are
        // being destroyed.
        fixture.await(std::move(first));
    }

    void aCancelledPassStartsNoMoreAndDoesNotCountAsAScan()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        for (int i = 0; i < 8; ++i)
            fake->answerAnalyze(reportScoring(85));
        auto meter = std::make_shared<test::ConcurrencyMeter>(fake, 8, 80ms);
        store.setAIProvider(meter);
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(8)));
        // Serves as the receiver of the connection, so that this one handler can be removed later
        // without touching others.
        QObject context;
        // Cancels as soon as one project is done. With six at most running at once, some of the
        // eight have not started by then, and the cancel has something to hold back.
        connect(&store, &WibbeltStore::changed, &context, [&] {
            if (store.state().scanCompleted == 1 && store.state().isScanning)
                store.scans().cancelScan();
        });
        store.scans().aiScan();
        QVERIFY(fixture.settle());
        // Ratings already running may still finish, so the exact number is open; it just has to
        // stay below eight.
        QVERIFY2(meter->analysed().size() < 8, qPrintable(QString::number(meter->analysed().size())));
        // Some projects were rated, yet the date stays unset, since part of the portfolio was left
        // out.
        QCOMPARE(store.state().config.lastScanDate, std::nullopt);
        QVERIFY(store.state().statusLine().startsWith(QStringLiteral("✅ ")));
        QVERIFY(!store.state().isScanning);
        QCOMPARE(store.state().scanMode, ScanMode::Ai);

        // A pass run later outside a scan task (as the maintenance does) is not stopped by the old cancel.
        QObject::disconnect(&store, nullptr, &context, nullptr);
        // Not forced, so projects rated before the cancel are skipped as fresh and the pass takes
        // on the rest. The eight queued answers thus suffice for both runs.
        fixture.await(store.scans().runFastPass(store.state().discoveredProjects, false));
        QVERIFY(store.state().config.lastScanDate);
        for (const FolderCache& row : store.state().cachedFolders)
            QCOMPARE(row.tier(), Tier::Triaged);
    }

    void nothingToRate()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        store.setAIProvider(fake);
        store.scans().autoTriageUnscored(); // no discovered projects: nothing starts
        QVERIFY(!store.scans().scanTaskRunning());
        QVERIFY(!store.state().isScanning);
        // An empty list ends like a pass that finds its projects fresh: the line says "All 0", and
        // the date of the last scan is set, unlike after a pass without a provider.
        fixture.await(store.scans().runFastPass({}, true));
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ All 0 up to date — nothing to scan"));
        QVERIFY(store.state().config.lastScanDate);
        QVERIFY(fake->calls().empty());
    }

    void fastModels_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("model");
        QTest::newRow("claude") << QStringLiteral("claude") << QStringLiteral("fast");
        // codex is expected to take its model from the same setting as claude, claudeModelFast.
        QTest::newRow("codex") << QStringLiteral("codex") << QStringLiteral("fast");
        QTest::newRow("openai") << QStringLiteral("openai") << QStringLiteral("endpoint");
        QTest::newRow("jcode") << QStringLiteral("jcode") << QStringLiteral("j");
    }
    void fastModels()
    {
        QFETCH(QString, provider);
        QFETCH(QString, model);
        // The three settings hold different values, so the result shows which of them was read. No
        // store is needed, as the choice depends on the configuration alone.
        WibbeltConfig config;
        config.aiProvider = provider;
        config.claudeModelFast = QStringLiteral("fast");
        config.openAIModel = QStringLiteral("endpoint");
        config.jcodeModel = QStringLiteral("j");
        QCOMPARE(ScanStore::fastModel(config), model);
    }
};

TAVRIN_TEST(FastPassTest)
#include "FastPassTest.moc"
