#include "Tavrin/Platform/SingleInstance.h"
#include "common/Locations.h"
#include "tests/support/HeldLock.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtConcurrent>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;

namespace {

// Whether another process could take an exclusive flock on `path` at once.
bool freeForAnother(const QString& path)
{
    QProcess probe;
    probe.start(u"flock"_qs, {u"--nonblock"_qs, path, u"true"_qs});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace

// The lock and the reopen signal inside one process: a second open of the lock file is another
// open file description, so flock refuses it exactly as it refuses another process.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { locations::setBundleIdentifier(std::nullopt); }
    void cleanupTestCase() { locations::setBundleIdentifier(std::nullopt); }

    void theFirstLockCreatesAnEmptyFileAndTheSecondFindsItHeld()
    {
        QDir(locations::supportDir()).removeRecursively();
        QCOMPARE(SingleInstance::lockFilePath(), locations::supportDir() + "/org.tavrin.Tavrin.lock");
        QCOMPARE(SingleInstance::tryLock(), SingleInstance::LockOutcome::holding);
        const QFileInfo lock(SingleInstance::lockFilePath());
        QVERIFY(lock.exists());
        QCOMPARE(lock.size(), 0);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(lock.filePath()).constData(), &status), 0);
        // Empty and readable by all, as the lock's format has it (the tests run under a 022 umask).
        QCOMPARE(status.st_mode & 0777, 0644u);
        QCOMPARE(SingleInstance::tryLock(), SingleInstance::LockOutcome::heldByAnother);
    }

    void anotherBundleIdentifierHasALockOfItsOwn()
    {
        locations::setBundleIdentifier(QString("org.tavrin.Tavrin.dev"));
        QCOMPARE(SingleInstance::lockFilePath(), locations::supportDir() + "/org.tavrin.Tavrin.dev.lock");
        QCOMPARE(SingleInstance::tryLock(), SingleInstance::LockOutcome::holding);
    }

    void aLockFileThatCannotBeOpenedRunsWithoutTheLock()
    {
        locations::setBundleIdentifier(QString("org.example.Blocked"));
        QVERIFY(QDir().mkpath(SingleInstance::lockFilePath())); // a folder where the file belongs
        QCOMPARE(SingleInstance::tryLock(), SingleInstance::LockOutcome::runningWithoutLock);
    }

    // The quit lets the lock go: a start from then on holds it instead of asking for a reopen.
    void aStartAfterTheQuitBeganHoldsTheLock()
    {
        locations::setBundleIdentifier(QString("org.example.Released"));
        QCOMPARE(SingleInstance::tryLock(), SingleInstance::LockOutcome::holding);
        QCOMPARE(SingleInstance::tryLock(), SingleInstance::LockOutcome::heldByAnother);
        SingleInstance::release();
        // This process still holds the life lock, as a quitting instance does: no wait.
        QCOMPARE(SingleInstance::tryLock(std::chrono::milliseconds(0)), SingleInstance::LockOutcome::holding);
        QCOMPARE(SingleInstance::tryLock(), SingleInstance::LockOutcome::heldByAnother);
    }

    // A start while another instance is quitting (it let the lock go and holds its life lock)
    // waits for that instance to end, then holds both locks; without a quitting instance it
    // waits for nothing.
    void aStartWaitsForAQuittingInstanceToEnd_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::newRow("no other instance") << false;
        QTest::newRow("an instance quitting") << true;
    }
    void aStartWaitsForAQuittingInstanceToEnd()
    {
        QFETCH(bool, quitting);
        locations::setBundleIdentifier(QString("org.example.Quitting.") + QTest::currentDataTag()[0]);
        locations::ensureDir(locations::supportDir());
        QProcess holder;
        if (quitting)
            QVERIFY(test::holdUntilInputEnds(holder, SingleInstance::lifeLockFilePath()));
        QFuture<SingleInstance::LockOutcome> starting = QtConcurrent::run(
            [] { return SingleInstance::tryLock(std::chrono::seconds(60)); });
        holder.closeWriteChannel(); // the quitting instance ends
        QVERIFY(!quitting || holder.waitForFinished(20000));
        QTRY_VERIFY(starting.isFinished());
        QCOMPARE(starting.result(), SingleInstance::LockOutcome::holding);
        QVERIFY(!freeForAnother(SingleInstance::lockFilePath()));
        QVERIFY(!freeForAnother(SingleInstance::lifeLockFilePath()));
    }

    // An instance that does not end within the wait does not keep the start from running.
    void aQuittingInstanceThatDoesNotEndIsWaitedForOnlyAWhile()
    {
        locations::setBundleIdentifier(QString("org.example.Stuck"));
        locations::ensureDir(locations::supportDir());
        QProcess holder;
        QVERIFY(test::holdUntilInputEnds(holder, SingleInstance::lifeLockFilePath()));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(SingleInstance::tryLock(std::chrono::milliseconds(400)), SingleInstance::LockOutcome::holding);
        QVERIFY2(waited.elapsed() >= 400, qPrintable(QString::number(waited.elapsed())));
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QVERIFY(freeForAnother(SingleInstance::lifeLockFilePath())); // given up, not taken later
    }

    void reopenReachesOnlyTheSameBundleIdentifier()
    {
        test::PrivateSessionBus::start();
        QCOMPARE(SingleInstance::reopenInterface() + "." + SingleInstance::reopenMember(), "org.tavrin.Tavrin.reopen");
        int reopened = 0;
        QObject context;
        QVERIFY(SingleInstance::listenForReopen(&context, [&reopened] { ++reopened; }));

        locations::setBundleIdentifier(QString("org.tavrin.Tavrin.dev"));
        SingleInstance::postReopen();
        locations::setBundleIdentifier(std::nullopt);
        SingleInstance::postReopen();
        QTRY_COMPARE(reopened, 1);
        // The other instance's reopen went first on the same connection: the bus keeps their order.
        QVERIFY(tavrin::test::handleQueuedCalls(&context));
        QCOMPARE(reopened, 1);
    }
};

TAVRIN_TEST(SingleInstanceTest)

#include "SingleInstanceTest.moc"
