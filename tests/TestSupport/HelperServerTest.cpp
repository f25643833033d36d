#include "tests/support/HelperServer.h"
#include "common/AsyncGate.h"
#include "common/Concurrently.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QtTest>

#include <mutex>

using namespace tavrin;

// The servers and tools a test runs beside it. Under ThreadSanitizer the last case also guards
// the sanitizer's view of the main thread, which started this area's display before any other
// thread existed: started by QProcess, the display left that thread's locks unseen, and its
// hand-overs to pool threads were all reported as races (the test then fails on the reports).
class HelperServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aServerAnnouncesItselfOnItsFirstLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("running");
        QTest::newRow("announces, stays") << u"sh"_qs << QStringList{u"-c"_qs, u"echo ' ready '; exec sleep 60"_qs}
                                          << QByteArray("ready") << QString() << true;
        QTest::newRow("ends silent") << u"sh"_qs << QStringList{u"-c"_qs, u"exit 3"_qs} << QByteArray()
                                     << u"sh did not announce itself"_qs << false;
        QTest::newRow("announces too late") << u"sh"_qs << QStringList{u"-c"_qs, u"sleep 5; echo late"_qs}
                                            << QByteArray() << u"sh did not announce itself"_qs << true;
        QTest::newRow("missing") << u"no-such-server-here"_qs << QStringList() << QByteArray()
                                 << u"no-such-server-here is missing: run scripts/install-deps"_qs << false;
    }
    void aServerAnnouncesItselfOnItsFirstLine()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, firstLine);
        QFETCH(QString, error);
        QFETCH(bool, running);
        const test::HelperServer server(program, arguments, 1000);
        QCOMPARE(server.firstLine(), firstLine);
        QCOMPARE(server.error(), error);
        QTRY_COMPARE(server.running(), running);
    }

    void aToolGivesItsOutputOnlyWhenItSucceeds()
    {
        QCOMPARE(test::runTool(u"sh"_qs, {u"-c"_qs, u"echo out"_qs}), std::optional<QByteArray>("out\n"));
        QCOMPARE(test::runTool(u"sh"_qs, {u"-c"_qs, u"echo out; exit 1"_qs}), std::nullopt);
        QCOMPARE(test::runTool(u"no-such-tool-here"_qs, {}), std::nullopt);
    }

    // The main thread started the display before any other thread existed, and runs a tool on
    // it and starts the session bus; before and after those it hands work to pool threads
    // through a lock and a gate, as the views tests do.
    void startingHelpersLeavesTheMainThreadsHandOversSeen()
    {
        handOverToPoolThreads();
        QVERIFY(test::XvfbDisplay::xdotool({u"getmouselocation"_qs}));
        test::PrivateSessionBus::start();
        QVERIFY(test::PrivateSessionBus::hasOwner(u"org.freedesktop.DBus"_qs));
        handOverToPoolThreads();
    }

    // A test's bus knows no service of the machine's: a notification daemon or a keyring the
    // machine has installed is never started by a call to its name, so no popup of its lands
    // over the window a test clicks.
    void aTestBusActivatesNoServiceOfTheMachine()
    {
        test::PrivateSessionBus::start();
        const std::optional<QByteArray> reply = test::runTool(
            u"dbus-send"_qs,
            {u"--session"_qs, u"--print-reply"_qs, u"--dest=org.freedesktop.DBus"_qs, u"/org/freedesktop/DBus"_qs,
             u"org.freedesktop.DBus.ListActivatableNames"_qs});
        QVERIFY(reply);
        QStringList names;
        static const QRegularExpression quoted(u"string \"([^\"]*)\""_qs);
        for (auto match = quoted.globalMatch(QString::fromUtf8(*reply)); match.hasNext();)
            names << match.next().captured(1);
        QCOMPARE(names, QStringList{u"org.freedesktop.DBus"_qs});
    }

private:
    // Jobs long enough that pool threads take part beside the main thread.
    static void handOverToPoolThreads()
    {
        std::mutex lock;
        std::vector<int> handed;
        AsyncGate gate(2);
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < 16; ++i)
            jobs.push_back([&, i] {
                const AsyncGate::Permit permit(gate);
                QThread::usleep(500);
                const std::lock_guard guard(lock);
                handed.push_back(i);
            });
        for (int round = 0; round < 4; ++round) {
            {
                const std::lock_guard guard(lock);
                handed.clear();
            }
            runConcurrently(jobs, 4);
            const std::lock_guard guard(lock);
            QCOMPARE(handed.size(), std::size_t(16));
        }
    }
};

TAVRIN_TEST(HelperServerTest)

#include "HelperServerTest.moc"
