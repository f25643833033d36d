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
