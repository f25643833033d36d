/*
 * Drives the doorman slice of the store through refreshes, stops, evening checks and fleet
 * lookups, with callbacks standing in for the machine and the network. Apart from the case that
 * destroys the slice, the tests build a RunningFixture, whose peers share one mutex-guarded
 * Machine: a test sets the snapshot or the failing names, awaits a coroutine of the slice, then
 * compares its state, the status line and the recorded stops. Peers can also be replaced through
 * peers() once the slice exists, before the call that uses them. The destroying case owns its
 * DoormanStore itself, so that the slice can go while a read is still blocked.
 */
#include "Tavrin/Doorman/DoormanStore.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/StoreLog.h"
#include "common/Cancelled.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

using namespace tavrin;

// Lets the enum be a column type in aStopSaysWhatItDid_data, since QTest stores and fetches table
// values by their meta type. It has to stand outside any namespace.
Q_DECLARE_METATYPE(tavrin::Abraeumer::ServerStop)
using test::StoreFixture;

namespace {

// Gets a result out of a task through the fixture's await, which is given a task without a result:
// a wrapping coroutine awaits the real task and stores its value in a local of this function.
template <typename T>
T awaited(StoreFixture& fixture, QCoro::Task<T> task)
{
    // Stays empty until the inner task has completed, so the dereference at the end relies on
    // await returning only after that. If the task throws, nothing is stored.
    std::optional<T> value;
    // The closure needs a name: a coroutine lambda reads its captures from the closure object, not
    // from its own frame, so a temporary closure would be gone when the coroutine resumes. The
    // task is taken by value so that the frame owns it.
    auto keep = [&value](QCoro::Task<T> inner) -> QCoro::Task<> { value = co_await inner; };
    fixture.await(keep(std::move(task)));
    return *value;
}

// What the sweep reports and what the stops did, shared with the worker threads.
struct Machine {
    // Taken by the peers for each access to the members below. The tests read them without it,
    // once the awaited call has come back.
    std::mutex lock;
    Abraeumer::Snapshot snapshot;
    int sweeps = 0;
    // Server names and container ids in the order in which stops were tried, failed ones included.
    QStringList stopped;
    QSet<QString> failing; // server names and container project names whose stop fails
};

// The pid has a default because it rarely matters here. A case with two servers at once passes its
// own, such as 1 and 2 when dormant projects are cleared.
Abraeumer::Server server(const QString& name, const FolderCache& project, qint64 pid = 4242)
{
    return {pid, name, {5173}, project.path, project.displayName};
}

Abraeumer::Container container(const QString& id, const FolderCache& project)
{
    return {id, id, project.path, project.displayName};
}

// A read of the machine that blocks until its stop token is stopped (20 s at most), then ends as
// the slice's reads may: with what it has, or by throwing Cancelled.
struct BlockingRead {
    std::mutex lock;
    // The _any variant is needed because the plain condition variable has no wait that takes a
    // stop token.
    std::condition_variable_any changed;
    bool started = false;
    bool returned = false;
    bool sawStop = false;

    // Runs on the thread that does the read, while the test watches from its own through
    // hasStarted and returnsWithin.
    void run(std::stop_token stop, bool throws)
    {
        std::unique_lock hold(lock);
        started = true;
        changed.notify_all();
        // The predicate never holds, so a notification does not end this wait, only a stop request
        // or the 20 seconds do. The token wakes the wait by itself, so whoever requests the stop
        // need not know about this condition variable.
        changed.wait_for(hold, stop, std::chrono::seconds(20), [] { return false; });
        // Tells the two endings apart: after a timeout this stays false, and the test fails on it
        // instead of hanging.
        sawStop = stop.stop_requested();
        // Set before the possible throw, so that returnsWithin sees a cancelled read as returned
        // too. After a timeout the function ends normally even with `throws` set.
        returned = true;
        changed.notify_all();
        if (throws && sawStop)
            throw Cancelled();
    }
    bool hasStarted()
    {
        const std::lock_guard hold(lock);
        return started;
    }
    // Answers at once if the read has already ended, because the predicate is tested before
    // waiting; a notification sent earlier is therefore not missed. Gives false when the limit
    // passes first.
    bool returnsWithin(std::chrono::milliseconds limit)
    {
        std::unique_lock hold(lock);
        return changed.wait_for(hold, limit, [this] { return returned; });
    }
};

// A store on two old repositories, "alpha" and "beta", with a test sweep and test stops.
struct RunningFixture {
    StoreFixture fixture;
    std::shared_ptr<Machine> machine = std::make_shared<Machine>();
    // The slice's clock, in UTC. A test moves time by assigning to it.
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Not owned: it points at the slice attached to the fixture's store and is valid only as long
    // as that store.
    DoormanStore* doorman = nullptr;

    RunningFixture()
    {
        fixture.watch(fixture.repositories(QStringLiteral("w"), {QStringLiteral("alpha"), QStringLiteral("beta")}));
        DoormanPeers peers;
        // Each callback holds its own shared pointer to the Machine, not a pointer to the fixture,
        // so the Machine stays alive while a worker thread still runs the callback.
        peers.snapshot = [m = machine](const std::vector<SessionWatch::Project>&, const QDateTime&, std::stop_token) {
            const std::lock_guard hold(m->lock);
            ++m->sweeps;
            return m->snapshot;
        };
        peers.stopServer = [m = machine](const Abraeumer::Server& s) {
            const std::lock_guard hold(m->lock);
            // Recorded before the outcome is chosen, so a failing stop still shows up as tried.
            m->stopped.append(s.name);
            return m->failing.contains(s.name) ? Abraeumer::ServerStop::failed : Abraeumer::ServerStop::ended;
        };
        peers.stopContainers = [m = machine](const std::vector<Abraeumer::Container>& c) {
            const std::lock_guard hold(m->lock);
            for (const auto& one : c)
                m->stopped.append(one.id);
            // Failure is decided by the project of the first container, so a call is expected to
            // carry the containers of one project. The list must not be empty, or front() is
            // undefined.
            return !m->failing.contains(c.front().projectName);
        };
        // Reads the member at every call, so a later change to `now` takes effect at once. The
        // captured `this` means the fixture must stay where it was built.
        peers.now = [this] { return now; };
        doorman = &fixture.store().attach<DoormanStore>(peers);
    }
    // Hands out a reference into the store's cached folders, not a copy, so it holds only until
    // that list is rebuilt.
    const FolderCache& project(const QString& name)
    {
        for (const FolderCache& row : fixture.store().state().cachedFolders)
            if (row.displayName == name)
                return row;
        // Ends the process, which is why no return is needed after the loop.
        qFatal("no such project");
    }
    QString status() { return fixture.store().state().statusLine(); }
};

} // namespace

class RunningWorkTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without a sweep the slice knows of no running work, so even stopAll on a watched project
    // must reach neither of the stop callbacks.
    void beforeTheFirstRefreshNothingRests()
    {
        RunningFixture f;
        QVERIFY(f.doorman->restingRunning().first.empty());
        QVERIFY(f.doorman->restingRunning().second.empty());
        f.fixture.await(f.doorman->stopAll(f.project(QStringLiteral("alpha")).path));
        QVERIFY(f.machine->stopped.isEmpty());
    }

    // Refreshes asked for while one is under way are merged: one held sweep plus three further
    // calls make 2 sweeps, not 4. The extra pass is still needed, as the machine may have changed
    // after the first sweep began.
    void callsDuringARefreshMakeOneMorePass()
    {
        RunningFixture f;
        std::promise<void> release;
        // Shared, so that more than one sweep can wait on it. Once the promise is set, the second
        // pass goes straight through.
        std::shared_future<void> released = release.get_future().share();
        f.doorman->peers().snapshot = [m = f.machine, released](const std::vector<SessionWatch::Project>&,
                                                                const QDateTime&, std::stop_token) {
            released.wait();
            const std::lock_guard hold(m->lock);
            ++m->sweeps;
            return m->snapshot;
        };
        QCoro::Task<> first = f.doorman->refreshRunning();
        // These calls must come back while the first sweep is still held. If they waited for the
        // running refresh, the release below would never be reached and the test would hang.
        for (int i = 0; i < 3; ++i)
            f.fixture.await(f.doorman->refreshRunning());
        release.set_value();
        f.fixture.await(std::move(first));
        QCOMPARE(f.machine->sweeps, 2);
        QVERIFY(!f.doorman->state().runningRefreshing);
        QVERIFY(f.doorman->state().running);
    }

    // The hour counts from 17:00 inclusive, one minute either side being the boundary tested. A
    // request shows the card at any hour, here at 9:00.
    void eveningCardHour_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<bool>("shown");
        QTest::newRow("16:59") << QTime(16, 59) << false << false;
        QTest::newRow("17:00") << QTime(17, 0) << false << true;
        QTest::newRow("asked for in the morning") << QTime(9, 0) << true << true;
    }
    void eveningCardHour()
    {
        QFETCH(QTime, time);
        QFETCH(bool, requested);
        QFETCH(bool, shown);
        RunningFixture f;
        // The rows give local wall-clock times while the clock hands out UTC. Converting from
        // local time keeps 17:00 at 17:00 in whatever time zone the test runs.
        f.now = QDateTime(QDate(2025, 6, 10), time, Qt::LocalTime).toUTC();
        f.doorman->setEveningRequested(requested);
        QCOMPARE(f.doorman->eveningCardShown(), shown);
    }

    void dashboardChecksTheEveningOnlyWhenDue_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("checked");
        QTest::newRow("morning") << QTime(10, 0) << false;
        QTest::newRow("evening") << QTime(18, 0) << true;
    }
    void dashboardChecksTheEveningOnlyWhenDue()
    {
        QFETCH(QTime, time);
        QFETCH(bool, checked);
        RunningFixture f;
        f.now = QDateTime(QDate::currentDate(), time, Qt::LocalTime).toUTC();
        f.doorman->refreshDashboardChecks();
        // refreshDashboardChecks gives nothing to await here, so the test polls: first until a
        // sweep has arrived and the refresh has ended, then until the evening check is no longer
        // running.
        QTRY_VERIFY(f.doorman->state().running && !f.doorman->state().runningRefreshing);
        QTRY_VERIFY(!f.doorman->state().eveningChecking);
        QCOMPARE(f.doorman->state().eveningReport.has_value(), checked);
        // Holds for both rows: in the evening the check works with the sweep just made and does
        // not start a second one.
        QCOMPARE(f.machine->sweeps, 1);
    }

    // A project gets into the evening report through its running work alone, without any change
    // made to its files by the test.
    void runningWorkBringsAnUntouchedProjectIntoTheReport()
    {
        RunningFixture f;
        const FolderCache& alpha = f.project(QStringLiteral("alpha"));
        // Gives the repository an origin that has its commits, so that the running work is all the
        // summary has to mention.
        test::GitRepo::existing(alpha.path).pushToBareOrigin();
        f.machine->snapshot = {
            f.now, {server(QStringLiteral("vite"), alpha)}, {}, {container(QStringLiteral("c1"), alpha)}};
        f.fixture.await(f.doorman->refreshRunning());
        QCOMPARE(f.doorman->restingRunning().first.size(), 1U);
        f.fixture.await(f.doorman->checkEvening());
        const Feierabend::Report report = *f.doorman->state().eveningReport;
        QCOMPARE(report.entries.size(), 1U);
        QCOMPARE(report.entries.front().name, QStringLiteral("alpha"));
        // Servers and containers are counted together: one server and one container make 2, and
        // the summary calls both servers.
        QCOMPARE(report.entries.front().servers, qint64(2));
        QCOMPARE(report.entries.front().summary(), QStringLiteral("2 servers running"));
    }

    // Follows one project through the report: open while its server runs, safe once the server has
    // stopped, and gone on the next day.
    void aProjectOfThisMorningStaysAndYesterdaysDoNot()
    {
        RunningFixture f;
        const FolderCache& alpha = f.project(QStringLiteral("alpha"));
        test::GitRepo::existing(alpha.path).pushToBareOrigin();
        f.machine->snapshot = {f.now, {server(QStringLiteral("vite"), alpha)}, {}, {}};
        f.fixture.await(f.doorman->refreshRunning());
        f.fixture.await(f.doorman->checkEvening());
        QCOMPARE(f.doorman->state().eveningReport->open().size(), 1U);

        // Its server stopped: the stop refreshes and follows up the open report.
        f.machine->snapshot.servers.clear();
        // The fake stop does not alter the snapshot, so the server had to be taken out of it
        // beforehand. The `true` asks for the refresh after the stop; without it the report would
        // still show the old sweep.
        QVERIFY(awaited(f.fixture, f.doorman->stopServer(server(QStringLiteral("vite"), alpha), true)));
        const Feierabend::Report later = *f.doorman->state().eveningReport;
        // The project moves from open to safe rather than dropping out, although nothing runs in
        // it any more, because it was already reported today.
        QCOMPARE(later.safe().size(), 1U);
        QCOMPARE(later.safe().front().path, alpha.path);
        QVERIFY(later.open().empty());

        // Tomorrow nothing of today is carried over.
        f.now = f.now.addDays(1);
        f.fixture.await(f.doorman->checkEvening());
        QVERIFY(f.doorman->state().eveningReport->entries.empty());
    }

    void stopsAndTheirStatusLines_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("status");
        QTest::newRow("server") << QStringLiteral("server") << false << QStringLiteral("alpha: vite stopped");
        QTest::newRow("server fails") << QStringLiteral("server") << true
                                      << QStringLiteral("⚠️ alpha: vite could not be stopped");
        QTest::newRow("one container") << QStringLiteral("1 container") << false
                                       << QStringLiteral("alpha: 1 container stopped");
        QTest::newRow("three containers")
            << QStringLiteral("3 containers") << false << QStringLiteral("alpha: 3 containers stopped");
        QTest::newRow("containers fail") << QStringLiteral("1 container") << true
                                         << QStringLiteral("⚠️ alpha: containers could not be stopped");
    }
    void stopsAndTheirStatusLines()
    {
        QFETCH(QString, what);
        QFETCH(bool, fails);
        QFETCH(QString, status);
        RunningFixture f;
        const FolderCache& alpha = f.project(QStringLiteral("alpha"));
        // Both names are needed because the callbacks look up different things: a server fails by
        // its own name, a container by its project's name.
        if (fails)
            f.machine->failing = {QStringLiteral("vite"), QStringLiteral("alpha")};
        bool stopped = false;
        if (what == QStringLiteral("server")) {
            stopped = awaited(f.fixture, f.doorman->stopServer(server(QStringLiteral("vite"), alpha), false));
        } else {
            std::vector<Abraeumer::Container> containers;
            // The leading digit of the row's text is the number of containers: "3 containers"
            // gives 3, with the ids c0, c1 and c2.
            for (int i = 0; i < what.left(1).toInt(); ++i)
                containers.push_back(container(QStringLiteral("c%1").arg(i), alpha));
            stopped = awaited(f.fixture, f.doorman->stopContainers(containers, false));
        }
        QCOMPARE(stopped, !fails);
        QCOMPARE(f.status(), status);
        // The mark that a stop is under way must be cleared after a failure as well, or the entry
        // would stay marked as stopping.
        QVERIFY(f.doorman->state().stopping.isEmpty());
    }

    void anEmptyContainerListChangesNothing()
    {
        RunningFixture f;
        f.fixture.store().reportStatus(lcStore(), QStringLiteral("before"));
        // An empty list counts as success but does nothing more: the earlier status line stays,
        // and no sweep follows even though the second argument asks for one.
        QVERIFY(awaited(f.fixture, f.doorman->stopContainers({}, true)));
        QCOMPARE(f.status(), QStringLiteral("before"));
        QCOMPARE(f.machine->sweeps, 0);
    }

    void clearingDormantProjectsCountsFailures_data()
    {
        QTest::addColumn<bool>("failures");
        QTest::addColumn<QString>("status");
        QTest::newRow("two fail") << true << QStringLiteral("⚠️ Cleared, but 2 could not be stopped");
        QTest::newRow("none fails") << false << QStringLiteral("Dormant projects cleared");
    }
    void clearingDormantProjectsCountsFailures()
    {
        QFETCH(bool, failures);
        QFETCH(QString, status);
        RunningFixture f;
        const FolderCache& alpha = f.project(QStringLiteral("alpha"));
        const FolderCache& beta = f.project(QStringLiteral("beta"));
        // "api" is a server of beta, and "beta" makes the run for beta's containers fail. Of four
        // runs, two servers and two container groups, 2 fail, which is the number in the status
        // line.
        if (failures)
            f.machine->failing = {QStringLiteral("api"), QStringLiteral("beta")};
        // The containers of the two projects are interleaved, so alpha's a1 and a2 have to be
        // gathered into one run although b1 stands between them.
        const DoormanStore::Resting resting{
            {server(QStringLiteral("vite"), alpha, 1), server(QStringLiteral("api"), beta, 2)},
            {container(QStringLiteral("a1"), alpha), container(QStringLiteral("b1"), beta),
             container(QStringLiteral("a2"), alpha)}};
        f.fixture.await(f.doorman->stopResting(resting));
        QCOMPARE(f.status(), status);
        QStringList stopped = f.machine->stopped;
        // Servers are stopped first, in the order given. The container ids are sorted before
        // comparing, so the order between the projects' runs is left open.
        QCOMPARE(stopped.mid(0, 2), (QStringList{QStringLiteral("vite"), QStringLiteral("api")}));
        stopped = stopped.mid(2);
        stopped.sort();
        // One run per project's containers, all of them tried.
        QCOMPARE(stopped, (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1")}));
        // One sweep follows the whole batch, not one for each of its four runs.
        QCOMPARE(f.machine->sweeps, 1);
    }

    // The status line says what the stop did to the process, and only an ended one is stopped.
    void aStopSaysWhatItDid_data()
    {
        QTest::addColumn<Abraeumer::ServerStop>("outcome");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("status");
        using enum Abraeumer::ServerStop;
        QTest::newRow("ended") << ended << true << QStringLiteral("alpha: vite stopped");
        QTest::newRow("killed") << killed << true
                                << QStringLiteral("alpha: vite stopped: it did not end when asked and was killed");
        // Counts as stopped like `ended` and `killed`, as the server no longer runs, but the text
        // does not claim that the stop ended it.
        QTest::newRow("gone") << gone << true << QStringLiteral("alpha: vite had already ended");
        QTest::newRow("moved") << moved << false
                               << QStringLiteral("⚠️ alpha: vite left running: it no longer works in its project");
        QTest::newRow("changed") << changed << false
                                 << QStringLiteral(
                                        "⚠️ alpha: vite left running: its process now runs another command");
        QTest::newRow("foreign") << foreign << false
                                 << QStringLiteral(
                                        "⚠️ alpha: vite left running: its process belongs to another user");
        QTest::newRow("unchecked") << unchecked << false
                                   << QStringLiteral(
                                          "⚠️ alpha: vite left running: its process could not be checked");
        QTest::newRow("failed") << failed << false << QStringLiteral("⚠️ alpha: vite could not be stopped");
    }
    void aStopSaysWhatItDid()
    {
        QFETCH(Abraeumer::ServerStop, outcome);
        QFETCH(bool, stopped);
        QFETCH(QString, status);
        RunningFixture f;
        const FolderCache& alpha = f.project(QStringLiteral("alpha"));
        // Replaces the fixture's callback with one that gives the row's outcome whatever the
        // server, so the result and the text depend on that outcome alone.
        f.doorman->peers().stopServer = [outcome](const Abraeumer::Server&) { return outcome; };
        QCOMPARE(awaited(f.fixture, f.doorman->stopServer(server(QStringLiteral("vite"), alpha), false)), stopped);
        QCOMPARE(f.status(), status);
    }

    void withoutAStopNothingIsSaidStopped()
    {
        RunningFixture f;
        // With no callback installed the slice must answer like a failed stop, with false and the
        // same warning, and not call an empty function.
        f.doorman->peers().stopServer = nullptr;
        QVERIFY(
            !awaited(f.fixture,
                     f.doorman->stopServer(server(QStringLiteral("vite"), f.project(QStringLiteral("alpha"))), false)));
        QCOMPARE(f.status(), QStringLiteral("⚠️ alpha: vite could not be stopped"));
    }

    // A label needs a row for exactly this path with its last field set. Alpha has both, beta has
    // a verdict but the field is false, and "/nowhere" has no row.
    void steeringLabel()
    {
        RunningFixture f;
        const FolderCache& alpha = f.project(QStringLiteral("alpha"));
        const FolderCache& beta = f.project(QStringLiteral("beta"));
        f.doorman->peers().steeringRows = [&] {
            return std::vector<DoormanPeers::SteeringRow>{
                {alpha.id, alpha.path, PortfolioDecision::Verdict::Park, true},
                {beta.id, beta.path, PortfolioDecision::Verdict::Stopp, false}};
        };
        QCOMPARE(f.doorman->steeringLabel(alpha.path), std::optional<QString>(QStringLiteral("Park")));
        QVERIFY(!f.doorman->steeringLabel(beta.path));
        QVERIFY(!f.doorman->steeringLabel(QStringLiteral("/nowhere")));
    }

    // Three refreshes in turn: a plain address is taken, a secure one replaces it, and a later
    // plain one no longer displaces the secure one.
    void fleetAddressSecureOnceFound()
    {
        RunningFixture f;
        // Shared with the callbacks, so that the test can change what the next refresh finds
        // without installing new peers.
        auto brain = std::make_shared<QUrl>(QStringLiteral("http://brain.local:8080"));
        auto secure = std::make_shared<bool>(false);
        std::vector<std::pair<QUrl, QString>> opened;
        f.doorman->peers().loadFleet = [brain](std::stop_token) {
            return std::optional(DoormanPeers::FleetReport{*brain});
        };
        f.doorman->peers().leitstandURL = [secure](const QUrl& at, std::stop_token) {
            QUrl found = at;
            if (*secure) {
                found = QUrl(QStringLiteral("https://brain.tail.net/dashboard"));
            } else {
                found.setPath(QStringLiteral("/dashboard"));
            }
            return std::optional(found);
        };
        f.doorman->peers().openWeb = [&](const QUrl& url, const QString& title) { opened.emplace_back(url, title); };
        f.fixture.await(f.doorman->refreshFleet());
        QCOMPARE(f.doorman->state().fleetLeitstand->toString(), QStringLiteral("http://brain.local:8080/dashboard"));
        *secure = true;
        f.fixture.await(f.doorman->refreshFleet());
        QCOMPARE(f.doorman->state().fleetLeitstand->toString(), QStringLiteral("https://brain.tail.net/dashboard"));
        *brain = QUrl(QStringLiteral("http://other:1"));
        *secure = false;
        f.fixture.await(f.doorman->refreshFleet());
        QCOMPARE(f.doorman->state().fleetLeitstand->toString(), QStringLiteral("https://brain.tail.net/dashboard"));
        QCOMPARE(f.doorman->state().fleet->brain, std::optional<QUrl>(*brain));
        f.doorman->openLeitstand();
        QCOMPARE(opened.size(), 1U);
        QCOMPARE(opened.front().second, QStringLiteral("Leitstand"));
    }

    // The rows cover each blocking read, and both ways a stopped read may end: with a plain result
    // or with Cancelled.
    void destroyingTheSliceStopsItsReads_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("throws");
        QTest::newRow("running work ending with what it has") << QStringLiteral("running") << false;
        QTest::newRow("running work cancelled") << QStringLiteral("running") << true;
        QTest::newRow("agent sessions") << QStringLiteral("sessions") << true;
        QTest::newRow("fleet report") << QStringLiteral("fleet") << false;
        QTest::newRow("control room address") << QStringLiteral("address") << true;
    }
    void destroyingTheSliceStopsItsReads()
    {
        QFETCH(QString, read);
        QFETCH(bool, throws);
        StoreFixture fixture;
        auto blocking = std::make_shared<BlockingRead>();
        DoormanPeers peers;
        peers.snapshot = [blocking, throws](const std::vector<SessionWatch::Project>&, const QDateTime&,
                                            std::stop_token stop) {
            blocking->run(stop, throws);
            return Abraeumer::Snapshot{};
        };
        peers.sampleSessions = [blocking, throws](const std::vector<SessionWatch::Project>&, const QDateTime&,
                                                  const QString&, std::stop_token stop) {
            blocking->run(stop, throws);
            return std::vector<SessionWatch::Session>{};
        };
        peers.loadFleet = [blocking, throws, read](std::stop_token stop) {
            // Blocks only in its own row. For the "address" row it has to return a report at once,
            // so that the refresh goes on to the address lookup and blocks there.
            if (read == QStringLiteral("fleet"))
                blocking->run(stop, throws);
            return std::optional(DoormanPeers::FleetReport{QUrl(QStringLiteral("http://brain:8080"))});
        };
        peers.leitstandURL = [blocking, throws](const QUrl&, std::stop_token stop) {
            blocking->run(stop, throws);
            return std::optional<QUrl>();
        };
        // Owned by the test instead of being attached to the store, so that the slice can be
        // destroyed while the store lives on.
        auto doorman = std::make_unique<DoormanStore>(fixture.store(), peers);
        // The task is kept because it outlives the slice and is awaited after it has gone. Both
        // "fleet" and "address" go through refreshFleet.
        QCoro::Task<> task = read == QStringLiteral("running") ? doorman->refreshRunning()
            : read == QStringLiteral("sessions")               ? doorman->refreshSessions()
                                                               : doorman->refreshFleet();
        // The read must be inside its wait before the slice goes, otherwise the test would not
        // show that a running read is stopped. The 10 seconds stay below the read's own limit of
        // 20.
        QTRY_VERIFY_WITH_TIMEOUT(blocking->hasStarted(), 10000);
        // Taken before the destruction, to show at the end that neither a late result nor a
        // Cancelled was reported to the store.
        const QString status = fixture.store().state().statusLine();
        QElapsedTimer timer;
        timer.start();
        doorman.reset();
        QVERIFY(blocking->returnsWithin(std::chrono::seconds(2)));
        // Measured across the destructor as well, so a destructor that waited out the read's 20
        // seconds would fail here.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        QVERIFY(blocking->sawStop);
        // The awaiting coroutine resumes after the slice has gone and ends without touching it.
        fixture.await(std::move(task));
        QCOMPARE(fixture.store().state().statusLine(), status);
    }

    void openingTheControlRoom()
    {
        RunningFixture f;
        std::vector<QUrl> opened;
        f.doorman->peers().openWeb = [&](const QUrl& url, const QString&) { opened.push_back(url); };
        // No fleet report has been loaded yet, so there is no address and the browser callback
        // must not be called.
        f.doorman->openLeitstand();
        QVERIFY(opened.empty());
        f.doorman->peers().loadFleet = [](std::stop_token) {
            return std::optional(DoormanPeers::FleetReport{QUrl(QStringLiteral("http://brain:8080"))});
        };
        f.fixture.await(f.doorman->refreshFleet()); // no address lookup installed
        f.doorman->openLeitstand();
        QCOMPARE(opened, std::vector<QUrl>{QUrl(QStringLiteral("http://brain:8080/dashboard"))});
    }
};

// The include below is needed because a class with Q_OBJECT is defined in a source file, so its
// generated code has to be compiled in the same unit.
TAVRIN_TEST(RunningWorkTest)
#include "RunningWorkTest.moc"
