/*
 * Runs the developer-space slice against a generated home: files are allocated, git work trees
 * added, processes started and command-line tools faked, and afterwards the disk shows what went
 * and what stayed. A removal takes one path throughout: an offer, item or project is wrapped as
 * FreeWork, enqueued, awaited under its key, and its final state compared with the files and the
 * day's tally. The queue works asynchronously, so nothing can be checked after enqueue() until a
 * wait has let events run. What a slot writes under test::homeDir() can outlive its fixture, which
 * is why several slots end by removing their folders: a later scan or count would find them.
 */
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/ReadModel/HomeVolumeReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "common/Defaults.h"
#include "common/WibbeltLogger.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/DevSpaceMetaTypes.h"
#include "tests/Tavrin/DevSpace/FolderUserChild.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/GitRepo.h"
#include "tests/support/GuiWorkProbe.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/SpawnedTestChild.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace tavrin;

namespace {

// The result points at the slice's own element, not at a copy, so it must not be used after
// something has changed the offers. Null means that no offer has this id.
const DiskOffer* offerWithId(const DevSpaceStore& slice, const QString& id)
{
    for (const DiskOffer& offer : slice.diskOffers())
        if (offer.id() == id)
            return &offer;
    return nullptr;
}

// Folds two cases into nullopt: the queue knows no such key, or its job is still open. A value is
// therefore a final state, be it done or skipped, and the waits below can test for its presence.
std::optional<FreeState> settled(const DevSpaceStore& slice, const QString& key)
{
    const std::optional<FreeState> state = slice.freeQueue().state(key);
    return state && !state->open() ? state : std::nullopt;
}

// A fake docker whose clean-up reports `reclaimed` ("0B", "5MB").
void fakeDocker(const test::ToolFolder& tools, const QString& reclaimed)
{
    // One text serves both steps: the JSON line offers 5MB as reclaimable, the last line tells
    // what the clean-up got. The first figure stays at 5MB even when `reclaimed` is "0B", so the
    // clean-up is still offered and then finds nothing.
    tools.addFake(u"docker"_qs,
                  u"{\"Type\":\"Containers\",\"TotalCount\":\"2\",\"Active\":\"0\",\"Reclaimable\":\"5MB\"}\n"
                  u"Total reclaimed space: "_qs
                      + reclaimed + u"\n"_qs);
}

// Scans, queues the docker clean-up and waits for it; its final state, none when it was not
// offered or did not finish within 20 s.
std::optional<FreeState> cleanUpDocker(test::StoreFixture& fixture, DevSpaceStore& slice)
{
    // The offer's id is also the key of its job in the queue, so one string serves the lookup and
    // the wait.
    const QString key = u"dockerCleanup:default"_qs;
    fixture.await(slice.scanOffers());
    const DiskOffer* docker = offerWithId(slice, key);
    // QVERIFY cannot be used in a function that returns a value, as it leaves with a plain return.
    // Giving back nullopt makes the caller's own check fail instead.
    if (!docker)
        return std::nullopt;
    slice.enqueue({FreeWork::disk(*docker)});
    // qWaitFor() runs the event loop while it waits and returns as soon as the job has settled, so
    // the 20 seconds are spent only when something hangs.
    if (!QTest::qWaitFor([&] { return settled(slice, key).has_value(); }, 20000))
        return std::nullopt;
    return settled(slice, key);
}

// A watched project "webshop" with a virtual device of its name, last used 40 days ago.
DevSpace::Item oldDevice(test::StoreFixture& fixture)
{
    fixture.watch(fixture.repositories(u"code"_qs, {u"webshop"_qs}));
    test::writeFile(fixture.root() + u"/code/webshop/package.json"_qs, "{}");
    const QString avd = test::homeDir() + u"/.android/avd"_qs;
    const QString device = avd + u"/webshop.avd"_qs;
    test::writeFile(device + u"/userdata-qemu.img"_qs, "disk");
    // The .ini file lies beside the device's folder, not in it. It belongs to the device all the
    // same, and a removal has to take both.
    test::writeFile(avd + u"/webshop.ini"_qs, "path=webshop.avd");
    // The ageing comes after the write, which would otherwise renew the modification time.
    // ReadWrite keeps the content, where WriteOnly alone would truncate the image. A failure
    // aborts the run, since a fresh image would make the tests judge a different age than they
    // claim.
    QFile image(device + u"/userdata-qemu.img"_qs);
    if (!image.open(QIODevice::ReadWrite)
        || !image.setFileTime(QDateTime::currentDateTimeUtc().addDays(-40), QFileDevice::FileModificationTime))
        qFatal("cannot age the device's image");
    // Built by hand instead of scanned: status and lastUsed keep their defaults. The slot that
    // removes the device expects these 4096 bytes as the freed amount.
    DevSpace::Item item;
    item.kind = DevSpace::Kind::emulator;
    item.path = device;
    item.title = u"webshop"_qs;
    item.bytes = 4096;
    item.handle = u"webshop"_qs;
    return item;
}

// A Node project "web" and two caches of 60 MB: Gradle's, which no project needs, and npm's.
void gradleAndNpmCaches(test::StoreFixture& fixture)
{
    fixture.watch(fixture.repositories(u"code"_qs, {u"web"_qs}));
    // This file makes "web" a Node project, for which npm's cache is then reported as active.
    // Nothing here speaks for Gradle, so its cache is offered.
    test::writeFile(fixture.root() + u"/code/web/package.json"_qs, "{}");
    test::allocateFile(test::homeDir() + u"/.gradle/caches/big.bin"_qs, 60'000'000);
    test::allocateFile(test::homeDir() + u"/.npm/_cacache/big.bin"_qs, 60'000'000);
}

} // namespace

// The slice on a generated home: the scan lists the offers of each kind found, the queue
// removes what its recheck lets go and keeps what a running process or unsaved work holds.
class DevSpaceStoreTest : public QObject {
    Q_OBJECT

    QByteArray m_tempDir;

private Q_SLOTS:
    // The scan looks at the temporary folder: the test's own, not the machine's.
    void initTestCase()
    {
        // Read before it is overwritten, so that cleanupTestCase() can put it back. The variable
        // holds for the whole process and for the children it starts.
        m_tempDir = qgetenv("TMPDIR");
        QDir().mkpath(test::homeDir() + u"/tmp"_qs);
        qputenv("TMPDIR", QFile::encodeName(test::homeDir() + u"/tmp"_qs));
    }
    void cleanupTestCase()
    {
        // qgetenv() gives an empty array for an unset variable. Writing that back would leave
        // TMPDIR set to an empty string, so it is removed instead.
        if (m_tempDir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tempDir);
    }

    // Works in two rounds. In the first, a process sits in node_modules and one work tree has
    // unsaved work, so both jobs are skipped. In the second the process is gone, and the same
    // build offer is removed together with the clean work tree.
    void scanRecheckAndQueueOnAGeneratedHome()
    {
        // Locals are destroyed in reverse order, so the fake tools and the fixture outlive the
        // slice that works with them.
        const test::ToolFolder tools;
        // Without the JSON line of fakeDocker() there is nothing reclaimable to read, which is why
        // no docker offer is expected after the scan.
        tools.addFake(u"docker"_qs, u"Total reclaimed space: 0B\n"_qs);
        test::StoreFixture fixture;
        const QString watch = fixture.root() + u"/code"_qs;
        test::GitRepo app(watch + u"/app"_qs);
        // The commit keeps node_modules from counting as unsaved work and gives the work trees a
        // commit to start from, so it has to come before addWorktree().
        app.commit(u".gitignore"_qs, "node_modules/\n", u"start"_qs);
        test::allocateFile(app.file(u"node_modules/big.bin"_qs), 320'000'000);
        app.addWorktree(watch + u"/app-fix"_qs, u"fix"_qs);
        app.addWorktree(watch + u"/app-dirty"_qs, u"dirty"_qs);
        // An untracked file is enough: it is the "1 unsaved change" that blocks this work tree's
        // offer.
        test::writeFile(watch + u"/app-dirty/notes.txt"_qs, "mine\n");
        fixture.watch(watch);

        DevSpaceStore slice(fixture.store());
        fixture.await(slice.scanOffers());
        const DiskOffer* build = offerWithId(slice, u"buildFiles:"_qs + app.path());
        const DiskOffer* clean = offerWithId(slice, u"worktree:"_qs + watch + u"/app-fix"_qs);
        const DiskOffer* dirty = offerWithId(slice, u"worktree:"_qs + watch + u"/app-dirty"_qs);
        QVERIFY(build);
        QVERIFY(clean);
        QVERIFY(dirty);
        QVERIFY(build->bytes >= 320'000'000);
        QCOMPARE(dirty->blocked, std::optional(u"1 unsaved change"_qs));
        QCOMPARE(clean->tier, DevSpace::Tier::kannWeg);
        QVERIFY(!offerWithId(slice, u"dockerCleanup:default"_qs));
        // Copies, because the pointers lead into the slice's offers and finished jobs change
        // those: the build offer is gone from them at the end of this test.
        const DiskOffer buildOffer = *build;
        const DiskOffer cleanOffer = *clean;
        const DiskOffer dirtyOffer = *dirty;

        // Held by pointer so that the process can be ended in the middle of the test. Its start is
        // checked before the enqueue, since without it the folder would simply be removed.
        auto child = std::make_unique<test::SpawnedTestChild>(u"/bin/sleep"_qs, QStringList{u"300"_qs},
                                                              app.file(u"node_modules"_qs));
        QVERIFY2(child->failure().isEmpty(), qPrintable(child->failure()));
        slice.enqueue({FreeWork::disk(buildOffer), FreeWork::disk(dirtyOffer)});
        // The wait watches the second job, and the first is compared right after it. That relies
        // on the queue settling jobs in the order they were enqueued.
        QTRY_VERIFY_WITH_TIMEOUT(settled(slice, dirtyOffer.id()), 20000);
        QCOMPARE(settled(slice, buildOffer.id()), std::optional(FreeState::skipped(u"sleep is running in it"_qs)));
        QCOMPARE(settled(slice, dirtyOffer.id()), std::optional(FreeState::skipped(u"1 unsaved change"_qs)));
        QVERIFY(QFileInfo::exists(app.file(u"node_modules/big.bin"_qs)));
        child.reset();

        slice.enqueue({FreeWork::disk(buildOffer), FreeWork::disk(cleanOffer)});
        // The build offer's key may still show its skipped state from the first round, so waiting
        // for it could end too early. The clean work tree was not queued before, so its state can
        // only come from this round.
        QTRY_VERIFY_WITH_TIMEOUT(settled(slice, cleanOffer.id()), 20000);
        QCOMPARE(settled(slice, buildOffer.id())->kind, FreeState::Kind::done);
        QCOMPARE(settled(slice, cleanOffer.id())->kind, FreeState::Kind::done);
        QVERIFY(!QFileInfo::exists(app.file(u"node_modules"_qs)));
        QVERIFY(!QFileInfo::exists(watch + u"/app-fix"_qs));
        QVERIFY(QFileInfo::exists(watch + u"/app-dirty/notes.txt"_qs));
        QVERIFY(slice.freedToday().bytes >= 320'000'000);
        // Four jobs were enqueued over both rounds, but the two skipped ones add nothing to the
        // tally.
        QCOMPARE(slice.freedToday().jobs, 2);
        // A finished job takes its offer off the list without a new scan, while the skipped work
        // tree stays on offer.
        QVERIFY(!offerWithId(slice, buildOffer.id()));
        QVERIFY(offerWithId(slice, dirtyOffer.id()));
    }

    // The tool runs and reports 0B. That ends as skipped with a reason, and the tally counts no
    // job for it.
    void dockerCleanupWithNothingReclaimedIsNotAFailure()
    {
        const test::ToolFolder tools;
        fakeDocker(tools, u"0B"_qs);
        test::StoreFixture fixture;
        DevSpaceStore slice(fixture.store());
        QCOMPARE(cleanUpDocker(fixture, slice), std::optional(FreeState::skipped(u"nothing to free"_qs)));
        QCOMPARE(slice.freedToday().jobs, 0);
    }

    // "Freed today" counts the removals done since midnight on the store's clock, whatever the
    // machine's date: one done two minutes before midnight counts until midnight and no longer.
    // The read model's glance: nothing before the first check, then the worst volume.
    void theReadModelGlancesAtTheWorstVolume()
    {
        test::StoreFixture fixture;
        DevSpaceStore slice(fixture.store());
        // The reading is found through the store alone, and what comes back is the slice itself,
        // seen through its HomeVolumeReading base. The slice therefore has to be built before the
        // lookup.
        const HomeVolumeReading* volumes = ProjectReadModel::find<HomeVolumeReading>(fixture.store());
        // QCOMPARE needs both sides to have the same type, and the cast also adjusts the address
        // to the base part of the slice.
        QCOMPARE(volumes, static_cast<const HomeVolumeReading*>(&slice));
        QVERIFY(!volumes->storage().measured);
        const qint64 giga = 1'000'000'000;
        // Free space comes before the total: 400 of 500 GB is 80 percent, 8 of 500 is 1.6. The
        // tight volume stands second, so taking the first one would not pass.
        slice.takeVolumes({{u"Roomy"_qs, 400 * giga, 500 * giga}, {u"Tight"_qs, 8 * giga, 500 * giga}});
        const DisplayStorage reading = volumes->storage();
        QVERIFY(reading.measured);
        QVERIFY(reading.worst);
        QCOMPARE(reading.worst->name, u"Tight"_qs);
        QCOMPARE(reading.worst->free, 8 * giga);
    }

    void freedTodayFollowsTheStoresClock()
    {
        const test::ToolFolder tools;
        fakeDocker(tools, u"5MB"_qs);
        test::StoreFixture fixture;
        QDateTime now(QDate(2026, 6, 10), QTime(23, 58));
        // The clock captures `now` by reference, so each assignment below moves the store's time
        // at once, without another setClock().
        fixture.store().setClock([&now] { return now; });
        DevSpaceStore slice(fixture.store());
        const std::optional<FreeState> cleanUp = cleanUpDocker(fixture, slice);
        QVERIFY(cleanUp);
        QCOMPARE(cleanUp->kind, FreeState::Kind::done);
        QCOMPARE(slice.freedToday().jobs, 1);

        now = QDateTime(QDate(2026, 6, 10), QTime(23, 59, 59));
        QCOMPARE(slice.freedToday().jobs, 1);
        // Nothing runs between the two readings, neither a job nor a scan. The tally falls to zero
        // because freedToday() looks at the store's day when it is asked.
        now = QDateTime(QDate(2026, 6, 11), QTime(0, 2));
        QCOMPARE(slice.freedToday().jobs, 0);
        QCOMPARE(slice.freedToday().bytes, qint64(0));
    }

    // The day's tally outlasts a restart that day, and only that day.
    void freedTodayOutlastsARestartThatDay()
    {
        const test::ToolFolder tools;
        fakeDocker(tools, u"5MB"_qs);
        test::StoreFixture fixture;
        QDateTime now(QDate(2026, 6, 10), QTime(9, 0));
        fixture.store().setClock([&now] { return now; });
        // Lives outside the inner block, as both slices have to share it.
        Defaults kept(u"org.example.freed-tally"_qs);
        QVERIFY(kept.remove(FreedTally::key)); // a domain of this test alone, empty
        FreeQueue::Freed before;
        {
            // The end of this block destroys the first slice, which plays the part of quitting the
            // program. The second slice can learn of the clean-up through `kept` alone, so
            // keepFreedTally() has to be called before the job runs.
            DevSpaceStore slice(fixture.store());
            slice.keepFreedTally(kept);
            const std::optional<FreeState> cleanUp = cleanUpDocker(fixture, slice);
            QVERIFY(cleanUp);
            QCOMPARE(cleanUp->kind, FreeState::Kind::done);
            before = slice.freedToday();
            QCOMPARE(before.jobs, 1);
            // Keeps the comparison after the restart from passing as 0 = 0.
            QVERIFY(before.bytes > 0);
        }
        now = QDateTime(QDate(2026, 6, 10), QTime(9, 31));
        DevSpaceStore restarted(fixture.store());
        restarted.keepFreedTally(kept);
        QCOMPARE(restarted.freedToday().jobs, before.jobs);
        QCOMPARE(restarted.freedToday().bytes, before.bytes);
        // A tally that was loaded rather than counted also ends with its day.
        now = QDateTime(QDate(2026, 6, 11), QTime(0, 1));
        QCOMPARE(restarted.freedToday().jobs, 0);
        QCOMPARE(restarted.freedToday().bytes, qint64(0));
    }

    // What the slice measures carries the store's moment, not the machine's: a test that sets
    // the clock sees it in every stamp.
    void itsStampsFollowTheStoresClock_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("the offer scan") << u"offers"_qs;
        QTest::newRow("the disk check") << u"disk"_qs;
        QTest::newRow("the developer space") << u"devSpace"_qs;
    }
    void itsStampsFollowTheStoresClock()
    {
        QFETCH(QString, step);
        const test::ToolFolder tools;
        fakeDocker(tools, u"0B"_qs);
        test::StoreFixture fixture;
        // Results are compared with this exact moment, so a stamp taken from the machine's clock
        // would not match.
        const QDateTime moment(QDate(2031, 3, 4), QTime(5, 6, 7), Qt::UTC);
        fixture.store().setClock([&moment] { return moment; });
        DevSpaceStore slice(fixture.store());
        // Stays empty when the developer-space scan leaves no report, so the last comparison fails
        // instead of reading a report that is not there.
        std::optional<QDateTime> stamp;
        if (step == u"offers"_qs) {
            fixture.await(slice.scanOffers());
            stamp = slice.offersScannedAt();
        } else if (step == u"disk"_qs) {
            fixture.await(slice.checkDisk());
            stamp = slice.diskReport().measuredAt;
        } else {
            fixture.await(slice.scanDevSpace());
            if (slice.devSpaceReport())
                stamp = slice.devSpaceReport()->measuredAt;
        }
        QCOMPARE(stamp, std::optional(moment));
    }

    // Old session logs are judged old against the store's moment when the removal is asked for:
    // with the clock 200 days on, a log written today is old, one written a day before that moment
    // is not.
    void oldLogsAreJudgedByTheStoresClock()
    {
        test::StoreFixture fixture;
        const QDateTime moment = QDateTime::currentDateTimeUtc().addDays(200);
        fixture.store().setClock([&moment] { return moment; });
        const QString root = test::homeDir() + u"/.claude/projects"_qs;
        const QString written = root + u"/p/written-today.jsonl"_qs;
        const QString recent = root + u"/p/a-day-before.jsonl"_qs;
        test::writeFile(written, QByteArray(4096, 'l'));
        test::writeFile(recent, QByteArray(4096, 'l'));
        // Stamped by this process's clock, not left to the kernel's: fresh by the machine's moment.
        test::stampFile(written, QDateTime::currentDateTimeUtc());
        // This date lies 199 days ahead of the machine's clock, and the other file is dated now.
        // By the machine's clock neither would be old; by the store's clock one is 200 days old
        // and the other one day.
        test::stampFile(recent, moment.addDays(-1));
        DiskOffer offer = DiskOffer::made(DiskOffer::Kind::transcripts, root, u"logs"_qs, {}, 8192,
                                          DevSpace::Tier::wahrscheinlich, u"system"_qs);
        // Both files are named in the offer, so the recent one survives only because the removal
        // judges ages again. Keeping it does not make the job skipped: it still ends as done.
        offer.files = {written, recent};
        DevSpaceStore slice(fixture.store());

        slice.enqueue({FreeWork::disk(offer)});

        QTRY_VERIFY_WITH_TIMEOUT(settled(slice, offer.id()), 20000);
        QCOMPARE(settled(slice, offer.id())->kind, FreeState::Kind::done);
        QVERIFY(!QFileInfo::exists(written));
        QVERIFY(QFileInfo::exists(recent));
        QDir(test::homeDir() + u"/.claude"_qs).removeRecursively();
    }

    void developerItemsAreMeasuredAndRemovedAfterTheirRecheck()
    {
        const test::ToolFolder tools;
        test::StoreFixture fixture;
        gradleAndNpmCaches(fixture);
        DevSpaceStore slice(fixture.store());
        fixture.await(slice.scanDevSpace());
        QVERIFY(slice.devSpaceReport());
        const DevSpace::Report report = *slice.devSpaceReport();
        // An exact count, which caches left in the home by another slot would upset.
        QCOMPARE(report.items.size(), std::size_t(2));
        QCOMPARE(report.items[0].title, u"Gradle"_qs);
        QVERIFY(report.items[0].status.offered());
        QCOMPARE(report.items[1].status, DevSpace::Status::active({u"web"_qs}));
        // Both are chosen as kannWeg, but only Gradle's cache fits that tier. npm's is active for
        // "web", so its recheck ends in "in use again" and its files stay.
        slice.enqueue({FreeWork::dev(report.items[0], DevSpace::Tier::kannWeg),
                       FreeWork::dev(report.items[1], DevSpace::Tier::kannWeg)});
        // Waits until no job is open, so the order in which the two finish does not matter here.
        QTRY_VERIFY_WITH_TIMEOUT(slice.freeQueue().open().empty(), 20000);
        QCOMPARE(settled(slice, report.items[0].path)->kind, FreeState::Kind::done);
        QCOMPARE(settled(slice, report.items[1].path), std::optional(FreeState::skipped(u"in use again"_qs)));
        QVERIFY(!QFileInfo::exists(test::homeDir() + u"/.gradle/caches"_qs));
        QVERIFY(QFileInfo::exists(test::homeDir() + u"/.npm/_cacache/big.bin"_qs));
        // Gradle's caches went with their job; npm's were kept, and a later scan would measure
        // them.
        QDir(test::homeDir() + u"/.npm"_qs).removeRecursively();
    }

    // A freed cache leaves the measurement at once: the tier's figures stop counting it without a
    // new measurement, the other items stay, and the log tells what went under which tier.
    void aFreedItemLeavesTheMeasurementAtOnceAndIsLogged()
    {
        const test::ToolFolder tools;
        // Set up before the slice does its work, so that the removal's message reaches the log
        // file read below.
        const test::QtMessagesToLog toLog;
        test::StoreFixture fixture;
        gradleAndNpmCaches(fixture);
        DevSpaceStore slice(fixture.store());
        fixture.await(slice.scanDevSpace());
        QVERIFY(slice.devSpaceReport());
        const DevSpace::Report before = *slice.devSpaceReport();
        QCOMPARE(before.items.size(), std::size_t(2));
        const auto gradle = std::find_if(before.items.begin(), before.items.end(), [](const DevSpace::Item& item) {
            return item.path == test::homeDir() + u"/.gradle/caches"_qs;
        });
        QVERIFY(gradle != before.items.end());
        const DevSpace::Item freed = *gradle;
        // One moment serves the tier and both sums. With a second reading of the clock an item
        // could change tiers in between, and the difference would no longer be the freed item
        // alone.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const DevSpace::Tier tier = DevSpace::tier(freed, now);
        const qint64 tierBefore = before.bytesAt(tier, std::nullopt, now);
        // Makes sure that the item is part of its tier's sum; otherwise the subtraction further
        // down would prove nothing.
        QVERIFY(freed.bytes >= 60'000'000 && tierBefore >= freed.bytes);
        // The spy has to be listening before the enqueue, or a signal sent early would be missed.
        QSignalSpy changed(&slice, &DevSpaceStore::devSpaceChanged);
        slice.enqueue({FreeWork::dev(freed, DevSpace::Tier::kannWeg)});
        QTRY_VERIFY_WITH_TIMEOUT(slice.freeQueue().open().empty(), 20000);
        QVERIFY2(settled(slice, freed.path)->kind == FreeState::Kind::done,
                 qPrintable(settled(slice, freed.path)->reason));
        QVERIFY(!QFileInfo::exists(freed.path));
        QVERIFY(!changed.isEmpty());
        // Fetched anew from the slice without another scanDevSpace(), while `before` is a copy
        // that still holds the old figures.
        const DevSpace::Report after = *slice.devSpaceReport();
        QCOMPARE(after.items.size(), before.items.size() - 1);
        QVERIFY(std::none_of(after.items.begin(), after.items.end(),
                             [&freed](const DevSpace::Item& item) { return item.path == freed.path; }));
        QCOMPARE(after.bytesAt(tier, std::nullopt, now), tierBefore - freed.bytes);
        // Messages may still be buffered, so they are written out before the file is read.
        WibbeltLogger::flush();
        const QString log = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
        // The log line carries the amount the job reports, so it is checked against the job's
        // state and not against the size measured earlier.
        const qint64 bytesFreed = settled(slice, freed.path)->bytes;
        QVERIFY2(log.contains(u"Developer space: "_qs + freed.path + u" removed (Safe to Remove), "_qs
                              + QString::number(bytesFreed) + u" bytes"_qs),
                 qPrintable(log.right(2000)));
        QDir(test::homeDir() + u"/.gradle"_qs).removeRecursively();
        QDir(test::homeDir() + u"/.npm"_qs).removeRecursively();
    }

    // An item of an active project chosen as probably unneeded passes its re-check by its age:
    // its removal must then go past the status fence, which alone lets only dormant and orphan
    // items through.
    void anActiveProjectsStaleItemChosenAsProbablyUnneededIsRemoved()
    {
        const test::ToolFolder tools;
        test::StoreFixture fixture;
        const DevSpace::Item item = oldDevice(fixture);
        const QString avd = test::homeDir() + u"/.android/avd"_qs;
        const QString device = item.path;
        DevSpaceStore slice(fixture.store());
        // The image is 40 days old and the limit is 30, so the recheck still finds the device in
        // the tier it was chosen in, although "webshop" is active.
        slice.enqueue({FreeWork::dev(item, DevSpace::Tier::wahrscheinlich)});
        QTRY_VERIFY_WITH_TIMEOUT(settled(slice, device), 20000);
        QCOMPARE(settled(slice, device), std::optional(FreeState::done(4096)));
        QVERIFY(!QFileInfo::exists(device));
        QVERIFY(!QFileInfo::exists(avd + u"/webshop.ini"_qs));
        QDir(test::homeDir() + u"/.android"_qs).removeRecursively();
    }

    // A virtual device whose files a running program has mapped stays, with that reason, though
    // its recheck lets it go.
    void aDeviceAProgramHoldsStays()
    {
        const test::ToolFolder tools;
        test::StoreFixture fixture;
        const DevSpace::Item item = oldDevice(fixture);
        const QString device = item.path;
        const test::FolderUserChild emulator(test::FolderUserChild::Way::mappedFile, device);
        // If the helper did not hold the file, the device would be removed and the test would fail
        // for a misleading reason. So its start is checked first.
        QVERIFY2(emulator.failure().isEmpty(), qPrintable(emulator.failure()));
        DevSpaceStore slice(fixture.store());

        slice.enqueue({FreeWork::dev(item, DevSpace::Tier::wahrscheinlich)});

        QTRY_VERIFY_WITH_TIMEOUT(settled(slice, device), 20000);
        QCOMPARE(settled(slice, device), std::optional(FreeState::skipped(u"python3 has a file in it loaded"_qs)));
        QVERIFY(QFileInfo::exists(device + u"/userdata-qemu.img"_qs));
        QDir(test::homeDir() + u"/.android"_qs).removeRecursively();
    }

    // A batch of removals still keeps every folder a process uses, whatever the way: a program
    // with a file of it mapped, one working in it; the folders nothing uses go.
    void aBatchOfRemovalsKeepsEachFolderInUse()
    {
        using Way = test::FolderUserChild::Way;
        test::StoreFixture fixture;
        const QString hub = test::homeDir() + u"/.cache/huggingface/hub"_qs;
        QStringList folders;
        std::vector<FreeWork> works;
        for (int i = 0; i < 5; ++i) {
            folders.append(hub + u"/models--org--batch"_qs + QString::number(i));
            // The file lies one level down, and the helpers below hold on to that subfolder. Use
            // anywhere beneath a folder has to keep the whole folder.
            test::writeFile(folders.back() + u"/sub/weights.bin"_qs, QByteArray(4096, 'w'));
            works.push_back(FreeWork::disk(DiskOffer::made(DiskOffer::Kind::hfModel, folders.back(), folders.back(), {},
                                                           4096, DevSpace::Tier::kannWeg, {})));
        }
        // Folders 1 and 3 are held, 0, 2 and 4 are not. Kept and removed folders alternate, so a
        // job that is skipped must not stop the ones after it.
        const test::FolderUserChild mapper(Way::mappedFile, folders[1] + u"/sub"_qs);
        QVERIFY2(mapper.failure().isEmpty(), qPrintable(mapper.failure()));
        const test::FolderUserChild worker(Way::workingFolder, folders[3] + u"/sub"_qs);
        QVERIFY2(worker.failure().isEmpty(), qPrintable(worker.failure()));
        DevSpaceStore slice(fixture.store());

        slice.enqueue(works);

        // settled() gives an optional, which counts as true once it holds a value. Skipped jobs
        // thus end the wait just as finished ones do.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(works.begin(), works.end(),
                                             [&slice](const FreeWork& work) { return settled(slice, work.key()); }),
                                 20000);
        QCOMPARE(settled(slice, works[1].key()),
                 std::optional(FreeState::skipped(test::FolderUserChild::reason(Way::mappedFile))));
        QCOMPARE(settled(slice, works[3].key()),
                 std::optional(FreeState::skipped(test::FolderUserChild::reason(Way::workingFolder))));
        for (const int gone : {0, 2, 4}) {
            QCOMPARE(settled(slice, works[gone].key())->kind, FreeState::Kind::done);
            QVERIFY(!QFileInfo::exists(folders[gone]));
        }
        QVERIFY(QFileInfo::exists(folders[1] + u"/sub/weights.bin"_qs));
        QVERIFY(QFileInfo::exists(folders[3] + u"/sub/weights.bin"_qs));
        QDir(test::homeDir() + u"/.cache/huggingface"_qs).removeRecursively();
    }

    // A project worked on again since its leftovers were offered keeps them.
    void leftoversOfAProjectActiveAgainStay()
    {
        test::StoreFixture fixture;
        fixture.watch(fixture.repositories(u"code"_qs, {u"web"_qs}));
        const QString web = fixture.root() + u"/code/web"_qs;
        test::writeFile(web + u"/node_modules/a.js"_qs, "x");
        DevSpaceStore slice(fixture.store());
        // The project is no candidate for having its leftovers removed, so the work below is put
        // together by hand, as if it had been offered earlier. The recheck has to notice the
        // change.
        QVERIFY(slice.diskCandidates().empty());
        const DiskWatch::ProjectSpace project{web, u"web"_qs, u"Park"_qs, 10, {{web + u"/node_modules"_qs, 1}}};
        slice.enqueue({FreeWork::leftovers(project)});
        QTRY_VERIFY_WITH_TIMEOUT(settled(slice, web), 20000);
        QCOMPARE(settled(slice, web), std::optional(FreeState::skipped(u"active again"_qs)));
        QVERIFY(QFileInfo::exists(web + u"/node_modules/a.js"_qs));
    }

    // The leftovers of a parked project stay while a running program holds a file in them, and
    // the queue says why.
    void leftoversInUseStayWithTheirReason()
    {
        const test::ToolFolder tools;
        test::StoreFixture fixture;
        test::GitRepo repo;
        // Committing the ignore rule keeps the packages from showing up as unsaved work in the
        // repository.
        repo.commit(u".gitignore"_qs, "node_modules/\n", u"ignore the packages"_qs);
        test::writeFile(repo.file(u"node_modules/pkg/a.js"_qs), "x");
        // The cached entry brings the Park verdict; its path is then pointed at the real
        // repository, so that there are files to remove.
        FolderCache parked = test::absentProject(u"parked"_qs, PortfolioDecision::Verdict::Park);
        parked.path = repo.path();
        fixture.store().setCachedFolders(std::vector<FolderCache>{parked});
        DevSpaceStore slice(fixture.store());
        // Shows that the project does count as parked. The skip further down can then come from
        // the open file and not from "active again".
        QCOMPARE(slice.diskCandidates().size(), std::size_t(1));
        const test::FolderUserChild tail(test::FolderUserChild::Way::openFile, repo.file(u"node_modules/pkg"_qs));
        QVERIFY2(tail.failure().isEmpty(), qPrintable(tail.failure()));

        const DiskWatch::ProjectSpace project{
            repo.path(), u"parked"_qs, u"Park"_qs, 10, {{repo.file(u"node_modules"_qs), 1}}};
        slice.enqueue({FreeWork::leftovers(project)});

        QTRY_VERIFY_WITH_TIMEOUT(settled(slice, repo.path()), 20000);
        // The reason names the folder as well as the program, since the leftovers of a project are
        // a list of folders.
        QCOMPARE(
            settled(slice, repo.path()),
            std::optional(FreeState::skipped(repo.file(u"node_modules"_qs) + u" (tail has a file in it open)"_qs)));
        QVERIFY(QFileInfo::exists(repo.file(u"node_modules/pkg/a.js"_qs)));
    }

    // Forty small removals are enqueued at once while a probe measures the work done on the GUI
    // thread. Its longest stretch has to stay below 50 ms, so slow steps such as looking for
    // processes or deleting files must not run there.
    void queueNeverHoldsTheGuiThread()
    {
        const test::ToolFolder tools;
        test::StoreFixture fixture;
        DevSpaceStore slice(fixture.store());
        std::vector<FreeWork> works;
        for (int i = 0; i < 40; ++i) {
            const QString folder = test::homeDir() + u"/.cache/huggingface/hub/models--org--m%1"_qs.arg(i);
            test::writeFile(folder + u"/w.bin"_qs, QByteArray(4096, 'w'));
            works.push_back(FreeWork::disk(
                DiskOffer::made(DiskOffer::Kind::hfModel, folder, u"m"_qs, {}, 4096, DevSpace::Tier::kannWeg, {})));
        }
        // Started after the folders are written and stopped before the comparisons, so the test's
        // own file work does not count.
        test::GuiWorkProbe probe;
        slice.enqueue(works);
        QTRY_VERIFY_WITH_TIMEOUT(slice.freeQueue().open().empty(), 30000);
        probe.stop();
        QVERIFY2(probe.longestWorkMs() < 50, qPrintable(QString::number(probe.longestWorkMs())));
        // Settled jobs leave open() but stay in jobs(), so the full forty are still listed.
        QCOMPARE(slice.freeQueue().jobs().size(), std::size_t(40));
        QCOMPARE(slice.freedToday().jobs, 40);
        // Also fails if another slot has left a model folder behind in the hub.
        QVERIFY(QDir(test::homeDir() + u"/.cache/huggingface/hub"_qs).isEmpty());
    }
};

TAVRIN_TEST(DevSpaceStoreTest)
#include "DevSpaceStoreTest.moc"
