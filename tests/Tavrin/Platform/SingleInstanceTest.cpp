#include "Tavrin/Platform/SingleInstance.h"
#include "common/Locations.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;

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
        QTest::qWait(200);
        QCOMPARE(reopened, 1);
    }
};

TAVRIN_TEST(SingleInstanceTest)

#include "SingleInstanceTest.moc"
