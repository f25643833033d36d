/*
 * Gives orders through the running requests held by the hygiene store and checks what arrives at
 * the doorman. Each test builds its own assembled application, in which the doorman's peers are
 * replaced by fakes that write every sweep, stop, shutdown, fleet read and page opening into a
 * shared record. A test gives an order, waits for its task where it has one, and then takes the
 * record or reads the doorman's state and the read models. Taking the record empties it, so the
 * order of these steps decides which calls a check sees.
 */
#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "common/Defaults.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <memory>
#include <mutex>
#include <utility>

using namespace tavrin;

namespace {

// What the doorman's peers were asked, from the worker threads.
struct Asked {
    // Guards `calls`, which the fakes fill while a test may be reading.
    std::mutex lock;
    QStringList calls;

    void add(const QString& call)
    {
        const std::lock_guard hold(lock);
        calls << call;
    }
    QStringList taken()
    {
        const std::lock_guard hold(lock);
        // Hands out the calls and leaves an empty list under the same lock, so none is lost or
        // seen twice.
        return std::exchange(calls, {});
    }
};

// The assembled application over two projects, whose doorman's sweep finds a dev server in each
// and a booted simulator, and whose fleet names a brain machine.
struct Assembled {
    // Declared before the registry, which is built on its store and so has to be destroyed first.
    test::StoreFixture fixture;
    QuillonKitService kit{Defaults(u"hygiene-orders-test"_qs)};
    std::unique_ptr<MainRegistry> registry;
    // Shared with the fakes, each of which holds its own copy of the pointer, so the record lives
    // as long as any of them.
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();
    Abraeumer::Server alphaServer;
    Abraeumer::Server betaServer;
    Abraeumer::Simulator simulator{u"A1B2"_qs, u"Pixel 8"_qs, std::nullopt};
    QString alpha;

    Assembled()
    {
        fixture.watch(fixture.repositories(u"w"_qs, {u"alpha"_qs, u"beta"_qs}));
        registry = std::make_unique<MainRegistry>(fixture.store());
        registerMainFeatures(*registry, kit);
        QString beta;
        // The conditional picks the variable to assign, so the order of the rows does not matter.
        // Any row not named alpha lands in `beta`, which holds because just two folders are
        // watched.
        for (const FolderCache& row : fixture.store().state().cachedFolders)
            (row.displayName == u"alpha"_qs ? alpha : beta) = row.path;
        alphaServer = {4200, u"vite"_qs, {5173}, alpha, u"alpha"_qs};
        betaServer = {4300, u"hugo"_qs, {1313}, beta, u"beta"_qs};
        Abraeumer::Snapshot found;
        found.at = QDateTime::currentDateTimeUtc();
        found.servers = {alphaServer, betaServer};
        found.simulators = {simulator};
        // The fakes are set after registerMainFeatures, so they replace whatever registration has
        // put in their place.
        DoormanPeers& peers = fixture.store().findSlice<DoormanStore>()->peers();
        // `found` is copied complete into the fake, so every sweep returns the same two servers,
        // simulator and time.
        peers.snapshot = [asked = asked, found](const std::vector<SessionWatch::Project>&, const QDateTime&,
                                                std::stop_token) {
            asked->add(u"sweep"_qs);
            return found;
        };
        // Only notes the pid and reports success. 4200 and 4300 are made-up pids, so no process
        // may be signalled here.
        peers.stopServer = [asked = asked](const Abraeumer::Server& server) {
            asked->add(u"stop "_qs + QString::number(server.pid));
            return Abraeumer::ServerStop::ended;
        };
        peers.shutdownSimulator = [asked = asked](const Abraeumer::Simulator& booted) {
            asked->add(u"shut down "_qs + booted.udid);
            return true;
        };
        peers.loadFleet = [asked = asked](std::stop_token) {
            asked->add(u"fleet"_qs);
            return std::optional(DoormanPeers::FleetReport{QUrl(u"http://127.0.0.1:8080"_qs)});
        };
        // Leaves no entry in the record, which is why a fleet refresh shows up there as "fleet"
        // alone.
        peers.leitstandURL = [](const QUrl&, std::stop_token) {
            return std::optional(QUrl(u"http://127.0.0.1:8080/dashboard"_qs));
        };
        peers.openWeb = [asked = asked](const QUrl& address, const QString&) {
            asked->add(u"open "_qs + address.toString());
        };
    }

    // The hygiene's side, where the tests give their orders; doorman() below is the other side,
    // where they look for the effect.
    RunningOrders& orders() { return fixture.store().findSlice<HygieneStore>()->peers().running; }
    const DoormanState& doorman() { return fixture.store().findSlice<DoormanStore>()->state(); }
};

} // namespace

// The application hands the hygiene the doorman's running requests: each order the hygiene's
// lists and bridge actions give reaches the doorman, and reaches only what it names.
class HygieneOrdersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names a call that must be recorded and one that must not. For stopAll on alpha that
    // is "stop 4200" and not "stop 4300", as beta's server has to keep running.
    void theStopsReachTheDoorman_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("notAsked");
        QTest::newRow("everything of one project") << u"stopAll"_qs << u"stop 4200"_qs << u"stop 4300"_qs;
        QTest::newRow("the dormant ones") << u"stopResting"_qs << u"stop 4300"_qs << u"stop 4200"_qs;
        QTest::newRow("a simulator") << u"shutdownSimulator"_qs << u"shut down A1B2"_qs << u"stop 4200"_qs;
    }
    void theStopsReachTheDoorman()
    {
        QFETCH(QString, order);
        QFETCH(QString, asked);
        QFETCH(QString, notAsked);
        Assembled app;
        QCoro::waitFor(app.orders().refreshRunning());
        // Also empties the record, so the calls taken further down come from the order alone.
        QVERIFY(app.asked->taken().contains(u"sweep"_qs));
        const RunningReading* running = ProjectReadModel::find<RunningReading>(app.fixture.store());
        QVERIFY(running && running->running());
        QCOMPARE(running->running()->servers.size(), size_t(2));

        // stopAll is given a folder, stopResting the servers themselves, here beta's only, with no
        // simulators.
        if (order == u"stopAll")
            QCoro::waitFor(app.orders().stopAll(app.alpha));
        else if (order == u"stopResting")
            QCoro::waitFor(app.orders().stopResting({{app.betaServer}, {}}));
        else
            QCoro::waitFor(app.orders().shutdownSimulator(app.simulator));
        const QStringList calls = app.asked->taken();
        // Looks for single calls instead of comparing the whole list, so an order may sweep again
        // without failing the test.
        QVERIFY2(calls.contains(asked), qPrintable(calls.join(u", ")));
        QVERIFY2(!calls.contains(notAsked), qPrintable(calls.join(u", ")));
    }

    void theEveningCheckReachesTheDoorman_data()
    {
        QTest::addColumn<bool>("refreshFirst");
        QTest::newRow("the check alone") << false;
        QTest::newRow("after a refresh") << true;
    }
    void theEveningCheckReachesTheDoorman()
    {
        QFETCH(bool, refreshFirst);
        Assembled app;
        QVERIFY(!app.doorman().eveningRequested);
        // Takes effect at once, without a task to wait for, and must not produce a report by
        // itself.
        app.orders().setEveningRequested(true);
        QVERIFY(app.doorman().eveningRequested);
        QVERIFY(!app.doorman().eveningReport);
        QCoro::waitFor(refreshFirst ? app.orders().refreshThenCheckEvening() : app.orders().checkEvening());
        QVERIFY(app.doorman().eveningReport);
        // Holds in both directions: the check after a refresh has to sweep, and the check alone
        // must do without one.
        QCOMPARE(app.asked->taken().contains(u"sweep"_qs), refreshFirst);
        const EveningReading* evening = ProjectReadModel::find<EveningReading>(app.fixture.store());
        // The read model has to show the very report the doorman holds, not merely some report.
        QVERIFY(evening && evening->eveningReport() == app.doorman().eveningReport);
    }

    // The fleet read anew names the control room, which then opens in the window's web page.
    void theFleetAndItsControlRoomReachTheDoorman()
    {
        Assembled app;
        app.orders().openLeitstand();
        QCOMPARE(app.asked->taken(), QStringList()); // no fleet read yet: nothing to open
        // Runs both fleet fakes: loadFleet names the brain's address, and leitstandURL turns it
        // into the dashboard's.
        QCoro::waitFor(app.orders().refreshFleet());
        QCOMPARE(app.asked->taken(), QStringList{u"fleet"_qs});
        const RunningReading* running = ProjectReadModel::find<RunningReading>(app.fixture.store());
        QCOMPARE(running->fleetLeitstand(), std::optional(QUrl(u"http://127.0.0.1:8080/dashboard"_qs)));
        app.orders().openLeitstand();
        // The address opened is the one from leitstandURL, with its /dashboard path, not the bare
        // one in the fleet report.
        QCOMPARE(app.asked->taken(), QStringList{u"open http://127.0.0.1:8080/dashboard"_qs});
    }
};

TAVRIN_TEST(HygieneOrdersTest)
#include "HygieneOrdersTest.moc"
