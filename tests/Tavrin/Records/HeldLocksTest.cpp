// Each writer that takes one of the shared locks, while another program holds that lock: the
// writer waits its bounded time, then ends with its refusal and writes nothing.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "common/Defaults.h"
#include "common/FileLock.h"
#include "common/KeptDefaults.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"
#include "portfolio-library/WibbeltFile.h"
#include "tests/support/HeldLock.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// Each value needs its own case in lockedWrite and its own row in the data table.
enum class Writer { settings, scannerRecord, serverRecord, cloudflareZoneState, cloudflareSnapshot };

// What the test needs to know of one writer. The attempt runs twice, first while the lock is held
// and again after its release, so it must be repeatable.
struct LockedWrite {
    // For the two project writers this is the project folder itself, not a separate lock file. The
    // refusal has to name this path.
    QString lockPath;
    std::chrono::milliseconds bound;
    std::function<QString()> attempt; // the refusal it ends with, empty when it wrote
    QString written; // the file that must stay untouched
};

// For writers that report a refusal by throwing. An exception not derived from std::exception
// passes through.
QString refusalOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// For writers that return their refusal in a Result, so that both kinds end in the same text,
// empty on success.
template <typename Value>
QString refusalOf(const Result<Value>& result)
{
    return result ? QString() : result.error();
}

Cloudflare::Snapshot snapshotWithZone(const QString& zoneId)
{
    Cloudflare::Snapshot snapshot;
    snapshot.at = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC);
    Cloudflare::Zone zone;
    zone.id = zoneId;
    zone.name = QStringLiteral("example.com");
    snapshot.zones.push_back(zone);
    return snapshot;
}

// Only describes the write; nothing is written until attempt is called. The lambdas copy the paths
// but hold the scanner by reference, so the scanner must outlive the returned value.
LockedWrite lockedWrite(Writer writer, const QString& folder, ProjectScanner& scanner)
{
    const QString cache = folder + QStringLiteral("/cloudflare.json");
    switch (writer) {
    case Writer::settings: {
        // The random folder name becomes part of the domain, so the settings file is new in each
        // run. A file left from before would fail the check that nothing was written.
        Defaults domain(QStringLiteral("org.example.held-%1").arg(QFileInfo(folder).fileName()));
        // This store waits and is refused only off the GUI thread; on it the change would be kept
        // instead, as the last test shows.
        return {domain.filePath() + QStringLiteral(".lock"), Defaults::lockWait,
                [domain]() mutable { return refusalOf(domain.store(QStringLiteral("kept"), 2)); }, domain.filePath()};
    }
    case Writer::scannerRecord:
        return {
            folder, ProjectLock::wait,
            [folder, &scanner] {
                const ProjectScanner::DiscoveredProject project{QUuid::createUuid(), QStringLiteral("demo"), folder};
                return refusalOf([&] { scanner.setRetired(project, true); });
            },
            ProjectScanner::recordPath(folder)};
    case Writer::serverRecord:
        return {folder, ProjectLock::wait,
                [folder] {
                    return refusalOf([&] {
                        WibbeltFile::updateRorarodor(folder, true, [](Rorarodor& loop) { loop.ideaId = "idea-1"; });
                    });
                },
                WibbeltFile::url(folder)};
    case Writer::cloudflareZoneState:
        // The lock path is derived from the cache path by the same function for both Cloudflare
        // cases, so they compete for one lock.
        return {Cloudflare::cacheLockPath(cache), Cloudflare::cacheLockWait,
                [cache] {
                    return refusalOf(Cloudflare::storeZoneState(cache, "zone-1", Cloudflare::ZoneState{},
                                                                snapshotWithZone("zone-1")));
                },
                cache};
    case Writer::cloudflareSnapshot:
        return {Cloudflare::cacheLockPath(cache), Cloudflare::cacheLockWait,
                [cache] { return refusalOf(Cloudflare::write(cache, snapshotWithZone("zone-1"))); }, cache};
    }
    // Reached only by a value outside the enum. The attempt is then empty, and calling it throws.
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class HeldLocksTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_support;
    // Declared before the scanner built on it, so that the scanner is destroyed first when the
    // test object goes.
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<ProjectScanner> m_scanner;

private Q_SLOTS:
    // Runs before every data row as well, so no row sees the ledger of another.
    void init()
    {
        m_ledger = std::make_unique<DecisionLedgerStore>(m_support.filePath(QUuid::createUuid().toString() + ".json"));
        m_scanner = std::make_unique<ProjectScanner>(*m_ledger);
    }

    void aHeldLockEndsTheWriteWithinItsBound_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("settings") << Writer::settings;
        QTest::newRow("project record, the application's scanner") << Writer::scannerRecord;
        QTest::newRow("project record, the server's writer") << Writer::serverRecord;
        QTest::newRow("Cloudflare cache, one zone's state") << Writer::cloudflareZoneState;
        QTest::newRow("Cloudflare cache, the whole snapshot") << Writer::cloudflareSnapshot;
    }
    void aHeldLockEndsTheWriteWithinItsBound()
    {
        QFETCH(Writer, writer);
        QTemporaryDir folder(test::homeDir() + "/held-XXXXXX");
        test::run("git", {"init", "-q", folder.path()}); // the server's writer starts a record only in a repository
        const LockedWrite write = lockedWrite(writer, folder.path(), *m_scanner);
        // The settings lock lies outside the temporary folder, in a directory that may not exist
        // before the first write.
        QVERIFY(QDir().mkpath(QFileInfo(write.lockPath).absolutePath()));

        // The extra 20 s let a slow machine finish, while a wait without end still fails the test.
        const test::AttemptWhileHeld outcome = test::attemptWhileHeld(write.lockPath, write.attempt,
                                                                      write.bound + std::chrono::seconds(20));
        QVERIFY(outcome.held);
        QVERIFY2(outcome.ended, "the write waited for the lock without end");
        QVERIFY2(outcome.said.contains("Could not lock " + write.lockPath + ": another program keeps it locked"),
                 qPrintable(outcome.said));
        // Catches a writer that gives up at once: with a bound of 2 s, the attempt must last at
        // least 1.95 s.
        QVERIFY(outcome.took >= write.bound - std::chrono::milliseconds(50));
        QVERIFY(!QFileInfo::exists(write.written));

        // Once the other program lets go, the same write goes through.
        QCOMPARE(write.attempt(), QString());
        // Also proves that this is the file the writer uses; with a wrong path the check for
        // absence above would pass for nothing.
        QVERIFY(QFileInfo::exists(write.written));
    }

    // On the GUI thread a settings change never waits for another program's lock: it is kept,
    // reads as made, the user hears of it once, and the latest value lands once the lock is free.
    void aSettingsChangeOnTheGuiThreadNeverWaitsForTheLock()
    {
        Defaults domain(QStringLiteral("org.example.gui-held"));
        // Both values reach the file while the lock is free, so the checks below can tell the old
        // file from the kept changes.
        QVERIFY(domain.setValue(QStringLiteral("kept"), 1));
        QVERIFY(domain.setValue(QStringLiteral("gone"), true));
        const auto onDisk = [&domain] {
            QFile file(domain.filePath());
            return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        };
        QStringList told;
        // The hook refers to the local list, so the guard must remove it before the list is
        // destroyed; it is therefore declared after it.
        keptDefaults::setTell([&told](const QString& text, bool) { told << text; });
        const auto untell = qScopeGuard([] { keptDefaults::setTell({}); });
        QProcess holder;
        QVERIFY(test::holdUntilInputEnds(holder, domain.filePath() + QStringLiteral(".lock")));

        // Times three stores and one removal together, which could take 8 s if each waited its 2
        // s.
        QElapsedTimer clock;
        clock.start();
        for (const int value : {2, 3, 4})
            QVERIFY(domain.store(QStringLiteral("kept"), value));
        QVERIFY(domain.remove(QStringLiteral("gone")));
        // Each would wait Defaults::lockWait (2 s) if the GUI thread waited for the lock.
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        // Reads through the domain already show the kept changes, while the file still holds the
        // old value 1.
        QCOMPARE(domain.value(QStringLiteral("kept")).toInt(), 4);
        QVERIFY(domain.value(QStringLiteral("gone")).isUndefined());
        QCOMPARE(onDisk().value(QStringLiteral("kept")).toInt(), 1);
        // Four changes, one message. The wait keeps the event loop running.
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 20000);
        QVERIFY2(told.front().contains(QStringLiteral("another program")), qPrintable(told.front()));

        // The holder keeps the lock until its input ends, so this releases it.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(onDisk().value(QStringLiteral("kept")).toInt(), 4, 20000);
        QVERIFY(!onDisk().contains(QStringLiteral("gone")));
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 20000);
        QVERIFY2(told.back().startsWith(QStringLiteral("Settings saved")), qPrintable(told.back()));
        // Once written, a change goes straight to the file again.
        QVERIFY(domain.store(QStringLiteral("kept"), 5));
        // Read at once, without a retry, as the store must have written before it returned.
        QCOMPARE(onDisk().value(QStringLiteral("kept")).toInt(), 5);
    }
};

TAVRIN_TEST(HeldLocksTest)
#include "HeldLocksTest.moc"
