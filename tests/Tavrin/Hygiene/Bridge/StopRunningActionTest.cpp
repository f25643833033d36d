/*
 * Runs the "stopRunning" action against a doorman whose sweep and stop calls are lambdas over one
 * shared list of servers. Each row sets how many servers run in alpha and whether stops or sweeps
 * fail. The action goes from the bridge through the hygiene's orders to the doorman, and its
 * result comes back as an ActionResult. The doorman has to be attached first, because those orders
 * hold a reference to it. Both the answer and the servers left in the list are compared.
 */
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Hygiene/HygieneBridge.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "common/Cancelled.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

#include <mutex>

using namespace tavrin;

namespace {

// What the sweep finds, shared with the worker threads: a stopped server is gone from the next
// sweep unless its stop fails.
struct Machine {
    std::mutex lock;
    Abraeumer::Snapshot snapshot;
    bool stopsFail = false;
    bool sweepGivesUp = false; // the sweep ends without findings
};

} // namespace

// "stopRunning" through the bridge answers what the sweep after the stops finds, not what was
// asked for.
class StopRunningActionTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theAnswerSaysWhatIsStillRunning_data()
    {
        QTest::addColumn<int>("servers");
        QTest::addColumn<bool>("stopsFail");
        QTest::addColumn<bool>("sweepGivesUp");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing running") << 0 << false << false << false << "nothing is running in alpha";
        QTest::newRow("two servers stopped") << 2 << false << false << true << "stopped 2";
        QTest::newRow("a server that stays") << 1 << true << false << false << "1 still running";
        QTest::newRow("no sweep to go by") << 1 << false << true << false << "could not check what is running";
    }
    void theAnswerSaysWhatIsStillRunning()
    {
        QFETCH(int, servers);
        QFETCH(bool, stopsFail);
        QFETCH(bool, sweepGivesUp);
        test::StoreFixture fixture;
        fixture.watch(fixture.repositories(u"w"_qs, {u"alpha"_qs, u"beta"_qs}));
        // Returns a copy of the row, so alpha and beta do not depend on what the store does to its
        // folders later. qFatal does not return, which is why nothing follows the loop's return.
        const auto project = [&fixture](const QString& name) {
            for (const FolderCache& row : fixture.store().state().cachedFolders)
                if (row.displayName == name)
                    return row;
            qFatal("no such project");
        };
        const FolderCache alpha = project(u"alpha"_qs);
        const FolderCache beta = project(u"beta"_qs);
        // Both peers capture this pointer by value, so the list lives as long as either of them
        // does.
        const auto machine = std::make_shared<Machine>();
        machine->stopsFail = stopsFail;
        machine->sweepGivesUp = sweepGivesUp;
        for (int i = 0; i < servers; ++i)
            machine->snapshot.servers.push_back(
                {4200 + i, u"vite"_qs + QString::number(i), {5173 + i}, alpha.path, alpha.displayName});
        // Another project's server is neither stopped nor counted.
        machine->snapshot.servers.push_back({4300, u"other"_qs, {8080}, beta.path, beta.displayName});
        DoormanPeers peers;
        peers.snapshot = [machine](const std::vector<SessionWatch::Project>&, const QDateTime&, std::stop_token) {
            const std::lock_guard hold(machine->lock);
            if (machine->sweepGivesUp)
                throw Cancelled();
            return machine->snapshot;
        };
        peers.stopServer = [machine](const Abraeumer::Server& server) {
            const std::lock_guard hold(machine->lock);
            if (machine->stopsFail)
                return Abraeumer::ServerStop::failed;
            // A stop shows only through this removal: with two servers, 4200 and 4201 go one call
            // at a time, while 4300 in beta stays.
            std::erase_if(machine->snapshot.servers,
                          [&server](const Abraeumer::Server& s) { return s.pid == server.pid; });
            return Abraeumer::ServerStop::ended;
        };
        DoormanStore& doorman = fixture.store().attach<DoormanStore>(peers);
        // The hygiene asks the doorman through the orders the application hands it.
        HygienePeers hygienePeers;
        hygienePeers.running.refreshRunning = [&doorman] { return doorman.refreshRunning(); };
        hygienePeers.running.stopAll = [&doorman](QString path) { return doorman.stopAll(std::move(path)); };
        fixture.store().attach<HygieneStore>(hygienePeers);

        ActionResult answer;
        // The lambda captures nothing and takes the action and its parameters by value: a
        // coroutine's frame keeps its parameters, but not the closure, which is a temporary here.
        fixture.await([](BridgeAction action, BridgeAction::Parameters p, ActionResult* out) -> QCoro::Task<> {
            *out = co_await action.run(p);
        }(hygieneBridge.actions(fixture.store()).at(u"stopRunning"_qs), {{u"project"_qs, u"alpha"_qs}}, &answer));
        QTEST(answer.success, "success");
        QTEST(answer.message, "message");
        const std::lock_guard hold(machine->lock);
        // The row with two servers starts with 3 entries and ends with 1; a failed stop leaves 1 +
        // 1 = 2. Without a sweep 2 remain as well, and since stops would succeed in that row, this
        // shows that none was tried.
        QCOMPARE(machine->snapshot.servers.size(), size_t(stopsFail || sweepGivesUp ? servers + 1 : 1));
        // Beta's server was added last and erase_if keeps the order, so it has to be the last
        // entry in each row.
        QCOMPARE(machine->snapshot.servers.back().projectPath, beta.path);
    }
};

TAVRIN_TEST(StopRunningActionTest)
#include "StopRunningActionTest.moc"
