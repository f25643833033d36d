// Both programs on one callout file at once: the application's FindStore and the MCP
// server's ZurufDB, each with its own connection, as in real use.

#include "common/Locations.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "portfolio-library/Callouts/ZurufDB.h"
#include "tests/portfolio-library/Callouts/RawDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace tavrin;

namespace {

QString freshSharedPath()
{
    static int counter = 0;
    locations::ensureDir(locations::supportDir());
    return locations::supportDir() + QStringLiteral("/shared-%1.db").arg(++counter);
}

Find newFind(const QString& raw)
{
    Find find;
    find.id = QUuid::createUuid();
    find.capturedAt = QDateTime::currentDateTimeUtc();
    find.rawValue = raw;
    find.status = Find::Status::Reviewed;
    return find;
}

} // namespace

class SharedDatabaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertWaitsForAnotherWritersLock()
    {
        const QString path = freshSharedPath();
        FindStore store(path);
        QVERIFY(store.all().empty()); // open and create the table first
        test::RawDatabase other(path);
        QVERIFY(other.exec("BEGIN IMMEDIATE;"));
        QVERIFY(other.exec("INSERT INTO finds (id, captured_at, source, raw_value, kind) VALUES "
                           "('99999999-0000-4000-8000-000000000000', 1, 'codex', 'held', 'text');"));
        const Find find = newFind("captured while locked");
        QElapsedTimer timer;
        timer.start();
        auto pending = std::async(std::launch::async, [&store, find] { return store.insert(find); });
        // The insert tells of no wait for the lock: 400 ms for it to end if it did not wait.
        QVERIFY(pending.wait_for(std::chrono::milliseconds(400))
                != std::future_status::ready); // it waits rather than failing at once
        QVERIFY(other.exec("COMMIT;"));
        QVERIFY(pending.get());
        QVERIFY(timer.elapsed() >= 400);
        const auto finds = store.all();
        QCOMPARE(finds.size(), size_t(2));
        QCOMPARE(finds.front().rawValue, QStringLiteral("captured while locked"));
    }

    void neitherProgramLosesWritesToTheOther()
    {
        const QString path = freshSharedPath();
        FindStore store(path);
        QVERIFY(store.all().empty());
        const ZurufDB server{path};
        constexpr int rounds = 40;
        std::atomic<int> serverFailures = 0;
        auto agent = std::async(std::launch::async, [&] {
            for (int i = 0; i < rounds; ++i) {
                const auto id = server.insert(QStringLiteral("agent %1").arg(i), "idee", std::nullopt, "claude");
                if (!id || !server.update(*id, QStringLiteral("Claude Code"), false, QStringLiteral("seen")))
                    ++serverFailures;
            }
        });
        int appFailures = 0;
        for (int i = 0; i < rounds; ++i)
            if (!store.insert(newFind(QStringLiteral("app %1").arg(i))))
                ++appFailures;
        agent.get();
        QCOMPARE(appFailures, 0);
        QCOMPARE(serverFailures.load(), 0);
        const auto finds = store.all();
        QCOMPARE(int(finds.size()), 2 * rounds);
        for (const Find& find : finds)
            if (find.source == QLatin1String("claude"))
                QCOMPARE(find.takenBy, std::optional<QString>("Claude Code"));
    }

    // An agent's session through the MCP server is a series of short writes, each on a
    // connection of its own, with the lock free only for the moment between them. The
    // application's write takes one of those moments rather than failing at its time-out.
    void aWriteTakesTheMomentBetweenAnotherProgramsWrites()
    {
        const QString path = freshSharedPath();
        FindStore store(path);
        QVERIFY(store.all().empty());
        std::atomic<bool> writing = false;
        std::atomic<bool> stop = false;
        auto agent = std::async(std::launch::async, [&] {
            int written = 0;
            // Longer than the application waits; a passing run ends it much sooner.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!stop && std::chrono::steady_clock::now() < end) {
                test::RawDatabase other(path);
                other.exec("PRAGMA busy_timeout = 3000;");
                if (!other.exec("BEGIN IMMEDIATE;"))
                    continue;
                writing = true;
                other.exec(QStringLiteral("INSERT INTO finds (id, captured_at, source, raw_value, kind) VALUES "
                                          "('%1', 1, 'codex', 'agent', 'text');")
                               .arg(test::storedId(QUuid::createUuid())));
                // The work of one tool call while the transaction is open.
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                written += int(other.exec("COMMIT;"));
            }
            return written;
        });
        // The agent's thread ends on its own within its ten seconds if it never takes the lock.
        while (!writing && agent.wait_for(std::chrono::milliseconds(1)) == std::future_status::timeout) {}
        QVERIFY(writing);
        QElapsedTimer waited;
        waited.start();
        const bool inserted = store.insert(newFind("captured during the session"));
        const qint64 took = waited.elapsed();
        stop = true;
        const int agentWrites = agent.get();
        QVERIFY2(inserted, qPrintable(QStringLiteral("refused after %1 ms").arg(took)));
        QVERIFY(agentWrites > 0);
        QCOMPARE(int(store.all().size()), agentWrites + 1);
    }

    void agentsCloseSurvivesTheApplicationsNextEdit_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("status");
        QTest::newRow("zuruf_erledigt") << true << "used";
        QTest::newRow("zuruf_nehmen") << false << "reviewed";
    }
    void agentsCloseSurvivesTheApplicationsNextEdit()
    {
        QFETCH(bool, done);
        const QString path = freshSharedPath();
        FindStore store(path);
        QVERIFY(store.insert(newFind("route me")));
        const Find loaded = store.all().front(); // the application's in-memory copy

        const ZurufDB server{path};
        QVERIFY(server.update(loaded.id.toString(QUuid::WithoutBraces), QStringLiteral("Codex"), done,
                              QStringLiteral("handled in commit abc")));

        Find edited = loaded; // the application routes its stale copy
        edited.project = QStringLiteral("/Users/fenno/Projects/alpha");
        edited.assignedBy = Find::Assignment::Ki;
        edited.title = QStringLiteral("Route me");
        QVERIFY(store.update(loaded, edited));

        const Find stored = store.all().front();
        QTEST(enumToString(stored.status), "status");
        QCOMPARE(stored.takenBy, std::optional<QString>("Codex"));
        QCOMPARE(stored.answer, std::optional<QString>("handled in commit abc"));
        QCOMPARE(stored.project, edited.project);
        QCOMPARE(stored.title, edited.title);
    }

    void bothProgramsUseWriteAheadLogging()
    {
        const QString path = freshSharedPath();
        FindStore(path).all();
        test::RawDatabase raw(path);
        QCOMPARE(raw.value("PRAGMA journal_mode;"), QStringLiteral("wal"));
    }
};

TAVRIN_TEST(SharedDatabaseTest)
#include "SharedDatabaseTest.moc"
