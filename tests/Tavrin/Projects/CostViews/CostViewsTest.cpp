/*
 * Drives the cost list, sidebar badge, header action, steering notes and window refresh through a
 * window registry whose radar has a scanner that builds its report on the spot. A scan is
 * asynchronous: it is started by the store, the list, the header action or the refresh step, and
 * its report arrives later as a signal. Tests therefore set up their QSignalSpy before they start
 * a scan and wait on it before they read results. The rig's rows and scan counter are shared with
 * the store's callbacks, which lets a test change the input and count the work.
 */
#include "Tavrin/Projects/Views/CostViews.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/CostLine.h"
#include "Tavrin/Projects/Views/KostenList.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/Projects/Costs/CostReports.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The window's registry with the cost radar over one stopped project that holds a Supabase
// service and a domain; its scans are counted.
struct CostViewsRig {
    ShellFixture shell{ShellFixture::Features::None};
    QTemporaryDir dir;
    // The verdict Stopp is what makes the project count for the radar;
    // shownScansAndSaysWhenNothingIsLeft turns it to Weiter and gets an empty list.
    std::vector<SteeringItem> rows{Row(QStringLiteral("old")).decided(decision(PortfolioDecision::Verdict::Stopp))};
    int scans = 0;
    CostRadarStore* costs = nullptr;
    SteeringStore* steering = nullptr;

    CostViewsRig()
    {
        steering = &shell.store().attach<SteeringStore>();
        // The amounts go to a file in the rig's temporary directory, so every rig starts without
        // stored amounts.
        costs = &shell.store().attach<CostRadarStore>(dir.path() + QStringLiteral("/costs.json"));
        // The return type is spelled out because the lambda would otherwise return a copy; as a
        // reference, a change a test makes to `rows` is seen at the next read.
        costs->setRowsSource([this]() -> const std::vector<SteeringItem>& { return rows; });
        // The store takes its time from the same function the tests pass to text() and rowCount(),
        // so both sides agree on what "now" is.
        shell.store().setClock([] { return rowsNow(); });
        costs->setScanner([this](const std::vector<CostCandidate>& candidates, const QStringList&) {
            ++scans;
            return serviceAndDomainReport(candidates);
        });
        registerCostViews(shell.registry());
    }
    // Asked through the registry, so the registered text function is tested along with the sum;
    // nullopt means no badge at all.
    std::optional<SidebarHint> badge() { return shell.registry().lists().text(MainList::Kosten, rowsNow()).badge; }
    QStringList actions()
    {
        QStringList labels;
        for (const HeaderAction& action : shell.registry().lists().headerActions(MainList::Kosten))
            labels << action.label;
        return labels;
    }
};

} // namespace

// Each slot builds its own rig, so no report, amount or hourly limit carries over from one test to
// the next.
class CostViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void badgeIsTheMonthsKnownTotal()
    {
        CostViewsRig rig;
        QCOMPARE(rig.badge(), std::nullopt); // nothing scanned yet
        QSignalSpy scanned(rig.costs, &CostRadarStore::reportChanged);
        rig.costs->scanCosts(true);
        QVERIFY(scanned.wait());
        QCOMPARE(rig.badge(), std::optional(SidebarHint{QStringLiteral("€1"), false})); // the domain's estimate
        // The typed 20 joins the domain's estimated 1, which gives €21. Before that the service
        // has no amount and adds nothing. The badge follows at once, without another scan.
        QVERIFY(rig.costs->setCost(20, rig.rows.front().path, QStringLiteral("Supabase·old")));
        QCOMPARE(rig.badge(), std::optional(SidebarHint{QStringLiteral("€21"), false}));
    }

    // The project page's cost section makes its lines from the item keys and hears of changes.
    void linesForThePage()
    {
        CostViewsRig rig;
        const QString path = rig.rows.front().path;
        QCOMPARE(makeCostLine(*rig.costs, path, QStringLiteral("Supabase·old")), nullptr); // no report yet
        QSignalSpy scanned(rig.costs, &CostRadarStore::reportChanged);
        rig.costs->scanCosts(true);
        QVERIFY(scanned.wait());
        // No parent is passed, so the test owns the line and deletes it through the unique_ptr.
        std::unique_ptr<QWidget> line(makeCostLine(*rig.costs, path, QStringLiteral("Domain·old.com")));
        QVERIFY(qobject_cast<CostLine*>(line.get()));
        // The detail is the part of the key after the dot: "Domain·old.com" gives "old.com".
        QCOMPARE(qobject_cast<CostLine*>(line.get())->item().detail, QStringLiteral("old.com"));
        QObject watcher;
        int changes = 0;
        rig.costs->watchCosts(&watcher, [&] { ++changes; });
        QVERIFY(rig.costs->setCost(4, path, QStringLiteral("Domain·old.com")));
        // One setCost makes one call, and it has already happened when setCost returns.
        QCOMPARE(changes, 1);
    }

    // The steering views read the radar's notes, filled into the read model by the radar.
    void notesReachTheSteeringViews()
    {
        CostViewsRig rig;
        const QString path = rig.rows.front().path;
        QCOMPARE(rig.steering->notes().costNote(path), std::nullopt);
        QObject watcher;
        int changes = 0;
        // Watching starts before the scan, so the first change counted is the report's and the
        // second is that of setCost below.
        rig.steering->notes().watchCostNotes(&watcher, [&] { ++changes; });
        QSignalSpy scanned(rig.costs, &CostRadarStore::reportChanged);
        rig.costs->scanCosts(true);
        QVERIFY(scanned.wait());
        QCOMPARE(changes, 1);
        // The €1 is the domain's estimate; the Supabase service has no amount yet but is still
        // named in the list.
        QCOMPARE(rig.steering->notes().costNote(path),
                 std::optional(CostNote{QStringLiteral("at least €1/month"), {"Supabase", "domain old.com"}}));
        // A typed 0 replaces the estimate of 1. No known sum is left, so the hint names no amount,
        // yet the note itself stays.
        QVERIFY(rig.costs->setCost(0, path, QStringLiteral("Domain·old.com")));
        QCOMPARE(changes, 2);
        QCOMPARE(rig.steering->notes().costNote(path)->hint, QStringLiteral("Cloud services"));
        std::vector<std::pair<MainList, std::optional<QString>>> shown;
        // Records the request to switch lists instead of showing one; showCosts on the steering
        // side has to arrive here through the radar.
        rig.costs->setListShower(
            [&](MainList list, std::optional<QString> select) { shown.emplace_back(list, select); });
        rig.steering->notes().showCosts(path);
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.front().first, MainList::Kosten);
        QCOMPARE(shown.front().second, std::nullopt); // the rows stand for no cached project here
    }

    // Shown, the list scans; until the scan ends it shows its ring and the note, then a report
    // without projects says so.
    void shownScansAndSaysWhenNothingIsLeft()
    {
        CostViewsRig rig;
        // Must come before the first scan, since the scan takes its candidates from the rows as
        // they are then.
        rig.rows.front().decision = decision(PortfolioDecision::Verdict::Weiter); // nothing retired
        std::unique_ptr<QWidget> widget(rig.shell.registry().lists().entry(MainList::Kosten)->widget());
        auto* list = qobject_cast<KostenList*>(widget.get());
        QVERIFY(list);
        QVERIFY(list->waiting()); // not scanned yet
        QCOMPARE(list->rows().texts().size(), 1); // the note alone
        QSignalSpy scanned(rig.costs, &CostRadarStore::reportChanged);
        rig.shell.registry().lists().shown(MainList::Kosten);
        QVERIFY(scanned.wait());
        QCOMPARE(rig.scans, 1);
        QVERIFY(!list->waiting());
        QCOMPARE(list->rows().texts().value(0), QStringLiteral("No dormant project still holds cloud services."));
        QCOMPARE(rig.shell.registry().lists().rowCount(MainList::Kosten, rowsNow()), 0);
        rig.shell.registry().lists().shown(MainList::Kosten); // within the hour: no second scan
        // A scan would run on the I/O pool and answer as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        // The order counts: first the pool work ends, then its queued answer is handled. Checked
        // earlier, the count could still be 1 although a second scan was under way.
        QVERIFY(test::handleQueuedCalls(rig.costs));
        QCOMPARE(rig.scans, 1);
    }

    // The action is offered only while no scan runs: it goes when its own run() starts one and is
    // back when that scan ends.
    void checkAgainWhileIdle()
    {
        CostViewsRig rig;
        QCOMPARE(rig.actions(), QStringList{QStringLiteral("Check Again")});
        QSignalSpy scanning(rig.costs, &CostRadarStore::scanningChanged);
        rig.shell.registry().lists().headerActions(MainList::Kosten).front().run();
        QVERIFY(rig.costs->costScanning());
        QVERIFY(rig.actions().isEmpty());
        // wait() needs an emission after it is called, so a signal sent inside run() at the start
        // does not satisfy it; this one marks the end.
        QVERIFY(scanning.wait());
        QVERIFY(!rig.costs->costScanning());
        QCOMPARE(rig.actions(), QStringList{QStringLiteral("Check Again")});
        QCOMPARE(rig.scans, 1);
    }

    // Each showing of the window scans, at most once an hour.
    void windowRefreshScans()
    {
        CostViewsRig rig;
        MainWindowStore& window = rig.shell.store().attach<MainWindowStore>(nullptr, std::chrono::milliseconds(0));
        // Connects the registry's refresh steps to the window; the "scanCosts" step awaited below
        // is one of them.
        rig.shell.registry().steps().connectRefresh(window);
        QSignalSpy ended(&window, &MainWindowStore::refreshStepEnded);
        // Looks through everything recorded so far and not just the latest signal, because other
        // steps may end before or after this one. The signal's first argument is the step's name.
        const auto waitForCosts = [&] {
            return QTest::qWaitFor([&] {
                for (const QList<QVariant>& signal : ended) {
                    if (signal.front().toString() == QLatin1String("scanCosts"))
                        return true;
                }
                return false;
            });
        };
        window.refreshMainWindow();
        QVERIFY(waitForCosts());
        QCOMPARE(rig.scans, 1);
        // Without this the entry of the first refresh would satisfy the second wait at once.
        ended.clear();
        window.refreshMainWindow();
        QVERIFY(waitForCosts());
        // The step ends a second time, but within the hour it does not call the scanner.
        QCOMPARE(rig.scans, 1);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file, not in a header.
TAVRIN_TEST(CostViewsTest)
#include "CostViewsTest.moc"
