#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "common/ChildProcess.h"
#include "common/Defaults.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// The application hands the doorman the hygiene's real sweep: a dev server started in a project of
// the watch folder shows among its running work, and stopping it ends the process; the fleet
// folder names the control room.
class DoormanSweepTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runningWorkOfARealProject()
    {
        test::StoreFixture fixture;
        fixture.watch(fixture.repositories(QStringLiteral("w"), {QStringLiteral("shop")}));
        MainRegistry registry(fixture.store());
        QuillonKitService kit(Defaults(u"doorman-sweep-test"_qs));
        registerMainFeatures(registry, kit);
        DoormanStore* doorman = fixture.store().findSlice<DoormanStore>();
        QVERIFY(doorman);
        const QString shop = fixture.store().state().cachedFolders.front().path;

        // Started by the program's own spawn code, not QProcess: Qt's process start leaves the
        // thread sanitizer believing this process is a forked child, after which it no longer
        // follows the hand-overs between threads.
        ChildProcess server;
        server.start(
            {.program = QStringLiteral("/usr/bin/python3"),
             .arguments = {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                           QStringLiteral("127.0.0.1"), QStringLiteral("0")},
             .folder = shop},
            [](const QByteArray&) {}, [] {});
        // The one server of the project: ours, as stopping it ends our child.
        const auto listed = [&] {
            QCoro::waitFor(doorman->refreshRunning());
            const std::optional<Abraeumer::Snapshot>& running = doorman->state().running;
            if (!running)
                return std::optional<Abraeumer::Server>();
            const std::vector<Abraeumer::Server> servers = running->serversIn(shop);
            return servers.size() == 1 ? std::optional(servers.front()) : std::nullopt;
        };
        std::optional<Abraeumer::Server> found;
        QTRY_VERIFY_WITH_TIMEOUT((found = listed()), 10000);
        QCOMPARE(found->name, QStringLiteral("http.server"));
        QCOMPARE(found->projectName, QStringLiteral("shop"));

        QVERIFY(QCoro::waitFor(doorman->stopServer(*found, false)));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("shop: http.server stopped"));
        QTRY_VERIFY_WITH_TIMEOUT(!server.isRunning(), 5000);
        QCOMPARE(server.wait(), -1); // ended by the signal
    }

    // The sweep's snapshot carries the store's moment, not the machine's clock.
    void theSweepIsStampedOnTheStoresClock()
    {
        test::StoreFixture fixture;
        const QDateTime moved = QDateTime::currentDateTimeUtc().addDays(200);
        fixture.store().setClock([moved] { return moved; });
        MainRegistry registry(fixture.store());
        QuillonKitService kit(Defaults(u"doorman-sweep-test"_qs));
        registerMainFeatures(registry, kit);
        DoormanStore& doorman = *fixture.store().findSlice<DoormanStore>();
        QCoro::waitFor(doorman.refreshRunning());
        QVERIFY(doorman.state().running);
        QCOMPARE(doorman.state().running->at, moved);
    }

    void fleetFolderForTheDoorman()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        QuillonKitService kit(Defaults(u"doorman-sweep-test"_qs));
        registerMainFeatures(registry, kit);
        DoormanStore& doorman = *fixture.store().findSlice<DoormanStore>();
        QTemporaryDir fleet;
        qputenv("BRUMMHOLT_FLEET_DIR", fleet.path().toUtf8());
        QCOMPARE(doorman.peers().loadFleet({}), std::optional<DoormanPeers::FleetReport>());
        test::writeFile(fleet.filePath(QStringLiteral("health.json")), "{}");
        test::writeFile(fleet.filePath(QStringLiteral("brain.json")), "{\"url\":\"http://127.0.0.1:8080\"}");
        const QUrl brain(QStringLiteral("http://127.0.0.1:8080"));
        QCOMPARE(doorman.peers().loadFleet({}), std::optional(DoormanPeers::FleetReport{brain}));
        qputenv("TAVRIN_TOOL_PATH", fleet.path().toUtf8()); // no tailscale here
        QCOMPARE(doorman.peers().leitstandURL(brain, {}),
                 std::optional(QUrl(QStringLiteral("http://127.0.0.1:8080/dashboard"))));
        qunsetenv("TAVRIN_TOOL_PATH");
        qunsetenv("BRUMMHOLT_FLEET_DIR");
    }
};

TAVRIN_TEST(DoormanSweepTest)
#include "DoormanSweepTest.moc"
