#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/DevSpace/TrashFolder.h"
#include "Tavrin/Disk/DiskLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/support/BindMount.h"
#include "tests/support/DuFigures.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <semaphore>

using namespace tavrin;

namespace {

// Stand-in tools the locator finds alone; the rest of the system's tools stay reachable.
class StandIns {
public:
    // Builds an empty tool folder and puts it at the head of the tool path, before the system's
    // folders. The variable holds for the whole process, so an instance has to be made before the
    // store runs a tool and has to stay alive while it does.
    StandIns() : m_bin(test::homeDir() + "/disk-bin")
    {
        // Scripts of an earlier instance would still be here, because the destructor leaves the
        // folder alone; without this a later test would run them.
        QDir(m_bin).removeRecursively();
        QDir().mkpath(m_bin);
        qputenv("TAVRIN_TOOL_PATH", (m_bin + ":/usr/bin:/bin").toUtf8());
    }
    // Takes back the tool path alone, so that tests after this one look for their tools as usual.
    // It also runs when a failing check leaves the test early.
    ~StandIns() { qunsetenv("TAVRIN_TOOL_PATH"); }
    // A copy going out of scope would unset the variable while the other instance still counts on
    // it.
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    // Writes the body behind a shell line and makes the file executable. The test passes the body
    // as shell text, so quoting within it is up to the caller.
    void script(const QString& name, const QByteArray& body) const
    {
        test::writeFile(m_bin + "/" + name, "#!/bin/sh\n" + body);
        // A freshly written file carries no execute permission, so without this the script could
        // not be started.
        QFile::setPermissions(m_bin + "/" + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString m_bin;
};

// Builds a map whose figures agree with each other: the 1000 bytes used are the 1000 of its one
// area, which are the 1000 of its one entry. The path need not exist. The time is the one thing
// that differs between calls, so tests can tell maps apart by age and overwrite the areas where
// they need others.
DiskMapReport mapAt(const QDateTime& measuredAt)
{
    DiskMapReport report;
    report.measuredAt = measuredAt;
    report.fullAccess = true;
    report.used = 1000;
    report.bytesByArea = {{"sonstiges", 1000}};
    report.entriesByArea = {{"sonstiges", {{"/old/folder", 1000}}}};
    return report;
}

// A volume running full, whatever paths are asked for: 5 GB free of 1 TB is half a percent. Its
// signature is that of a volume source, so it can be handed to setVolumeSource() directly.
std::vector<DiskVolume> full(const QStringList&)
{
    return {{"Data", "/", 5'000'000'000, 1'000'000'000'000}};
}

// The counterpart of full() with half of the volume free, enough for a quick check to raise no
// alarm and measure no leftovers.
std::vector<DiskVolume> ample(const QStringList&)
{
    return {{"Data", "/", 500'000'000'000, 1'000'000'000'000}};
}

// Frozen projects with a megabyte of node_modules each, the disk candidates of the store.
QStringList restingProjects(test::StoreFixture& fixture, const QStringList& names)
{
    // Writes each project to disk and describes it to the store as frozen. The files are real
    // because the leftover check measures them; the descriptions are made by hand, so no scan has
    // to run first. The paths come back in the order of the names.
    QStringList paths;
    std::vector<FolderCache> folders;
    for (const QString& name : names) {
        const QString path = fixture.root() + "/code/" + name;
        // One file of 1'100'000 bytes lies above a binary megabyte of 1'048'576, and the tests use
        // the same number as the lower bound of what is measured.
        test::writeFile(path + "/node_modules/pkg/index.js", QByteArray(1'100'000, 'x'));
        FolderCache resting;
        resting.displayName = name;
        resting.path = path;
        WibbeltData data;
        data.frozen = true;
        resting.data = data;
        folders.push_back(std::move(resting));
        paths << path;
    }
    // The list goes to the store in one call after the loop, so the store never holds half of the
    // projects.
    fixture.store().setCachedFolders(folders);
    return paths;
}

// A frozen project with a megabyte of node_modules, the one disk candidate of the store.
QString restingProject(test::StoreFixture& fixture)
{
    // One name in gives one path out, so front() always has an element here.
    return restingProjects(fixture, {"resting"}).front();
}

} // namespace

// The disk slice over a store of its own: the disk map with real du on a tree under the test
// HOME, its previous map and cache files, folder children, the advice's extras with a stand-in
// ps, the low-disk notification and the memory pressure watch.
class DiskStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. A failed check
    // returns from its test at once and skips the removal at its end, so the folders shared by
    // several tests are removed here and not just there.
    void init()
    {
        // The flag picks the file: false is the current map, true the previous one. If either
        // stayed, the next store would load a map that its test never wrote.
        QFile::remove(diskMapCache::file(false));
        QFile::remove(diskMapCache::file(true));
        // These folders are measured as part of the home folder, so leftovers would add to the
        // sizes and entries of the next map.
        for (const char* folder : {"Code", ".cache", "notes", "Documents", ".local/share/Trash", "two", "two\nlines"})
            QDir(test::homeDir() + "/" + folder).removeRecursively();
    }

    void measuresTheHomeFolderIntoAreas()
    {
        // Sizes are in KiB. The folders are chosen so that each lands in another area: the watched
        // Code in projekte, the cache in werkzeuge, Documents in geschuetzt and notes, which no
        // rule claims, in sonstiges.
        test::fill(test::homeDir() + "/Code/shop", 600);
        test::fill(test::homeDir() + "/Code/blog", 200);
        test::fill(test::homeDir() + "/.cache/pip", 300);
        test::fill(test::homeDir() + "/Documents", 100);
        test::fill(test::homeDir() + "/notes", 50);
        test::StoreFixture fixture;
        // Watching Code is what makes shop and blog projects of their own, listed as two entries.
        fixture.store().changeConfig(
            [](WibbeltConfig& config) { config.watchedFolders = {WatchFolder::create(test::homeDir() + "/Code")}; });
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        QStringList steps;
        // The signal can come several times within one step, so a step is noted the first time it
        // is seen. The list then holds the steps in the order they began.
        connect(&disk, &DiskStore::progressChanged, this, [&] {
            if (disk.diskMapStep() && !steps.contains(*disk.diskMapStep()))
                steps << *disk.diskMapStep();
        });
        // The map's listeners hear of the start, the new map and the end, never of a step.
        QStringList mapChanges;
        // The state is read inside the handler, because what matters is what a listener sees at
        // the moment of the signal; read afterwards, all three entries would look like the last
        // one.
        connect(&disk, &DiskStore::mapChanged, this, [&] {
            mapChanges << (disk.diskMapMeasuring() ? QStringLiteral("measuring") : QStringLiteral("done"))
                    + (disk.diskMap() ? QStringLiteral(" with map") : QString());
        });
        fixture.await(disk.measureDiskMap());
        // The map is published while the measurement still runs, since the offers are scanned from
        // it. A listener therefore must not take a map that is present as a sign that measuring
        // has ended.
        QCOMPARE(mapChanges, (QStringList{"measuring", "measuring with map", "done with map"}));
        QVERIFY(disk.diskMap());
        const DiskMapReport& map = *disk.diskMap();
        // The offers are scanned with the measured sizes before the measurement ends.
        QCOMPARE(steps, (QStringList{"Home folder", "System folders", "Offers"}));
        QVERIFY(disk.devSpace().offersScannedAt());
        QVERIFY(!disk.devSpace().offerScanRunning());
        QVERIFY(!disk.diskMapMeasuring());
        QVERIFY(!disk.diskMapStep());
        const auto projects = map.entries(DiskArea::projekte);
        // The larger project comes first: shop with 600 KiB before blog with 200.
        QCOMPARE(projects.size(), std::size_t(2));
        QCOMPARE(projects[0].path, test::homeDir() + "/Code/shop");
        // Lower bounds, not exact sizes, because du counts allocated blocks and the folders
        // themselves on top of the file contents.
        QVERIFY(projects[0].bytes >= 600 * 1024);
        QVERIFY(map.bytes(DiskArea::werkzeuge) >= 300 * 1024);
        QVERIFY(map.bytes(DiskArea::geschuetzt) >= 100 * 1024);
        QVERIFY(map.bytes(DiskArea::sonstiges) >= 50 * 1024);
        QVERIFY(map.duration && *map.duration >= 0);
        // The map on disk equals the one shown, so a restart would show the same figures.
        QCOMPARE(diskMapCache::load(false), disk.diskMap());
        QVERIFY(!disk.diskMapPrevious()); // the first map has no predecessor
    }

    // A map is stamped on the store's clock as its walk ends, shown and kept so: with the clock
    // 200 days on, the map is of that moment, not of the machine's.
    void aMapIsStampedByTheStoresClock()
    {
        test::fill(test::homeDir() + "/notes", 50);
        test::StoreFixture fixture;
        // Far from the real time, so a stamp taken from the machine's clock could not pass by
        // chance.
        const QDateTime moment = QDateTime::currentDateTimeUtc().addDays(200);
        fixture.store().setClock([moment] { return moment; });
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.measureDiskMap());
        QVERIFY(disk.diskMap());
        QCOMPARE(disk.diskMap()->measuredAt, moment);
        const std::optional<DiskMapReport> kept = diskMapCache::load(false);
        QVERIFY(kept);
        // Compared to the second, so the test does not depend on the cache file keeping
        // milliseconds, while the map in memory has to match the moment exactly.
        QCOMPARE(kept->measuredAt.toSecsSinceEpoch(), moment.toSecsSinceEpoch());
    }

    void aMeasurementWithoutResultKeepsTheLastMap()
    {
        // Saved before the store exists, as an earlier session would have left it, and kept in a
        // variable to be compared as a whole later on.
        const DiskMapReport old = mapAt(QDateTime::currentDateTimeUtc().addDays(-3));
        diskMapCache::save(old, false);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.loadCachedMaps());
        QCOMPARE(disk.diskMap(), std::optional(old));
        // As a home walk past its time-out reports: nothing.
        disk.setMapMeasure(
            [](const QStringList&, qint64, const std::function<void(const QString&)>&) { return DiskMapReport{}; });
        // An empty report counts as no result: the map in memory and the one on disk both stay,
        // and the measuring state still ends. If the empty report were taken over, one slow walk
        // would wipe a good map.
        fixture.await(disk.measureDiskMap());
        QCOMPARE(disk.diskMap(), std::optional(old));
        QVERIFY(!disk.diskMapMeasuring());
        QCOMPARE(diskMapCache::load(false), std::optional(old));
    }

    void previousMap_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("becomesPrevious");
        // Six hours are 21600 seconds. The rows lie 100 seconds to either side, because the age is
        // taken against the real clock and the measurement itself takes time: a row at 21599 could
        // cross the limit while the walk runs.
        QTest::newRow("less than six hours") << 21500 << false;
        QTest::newRow("six hours and more") << 21700 << true;
    }
    // A new map replaces the current one in any case; its age decides whether the old one is kept
    // as the previous map. That way several measurements in a row do not push out the map worth
    // comparing with.
    void previousMap()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, becomesPrevious);
        test::fill(test::homeDir() + "/notes", 50);
        const DiskMapReport current = mapAt(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds));
        diskMapCache::save(current, false);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.loadCachedMaps());
        fixture.await(disk.measureDiskMap());
        // Without this check the next two could pass on a measurement that changed nothing.
        QVERIFY(disk.diskMap() != std::optional(current));
        // Both sides are compared as truth values, so the row with a young map also proves that it
        // was not kept, in memory here and on disk in the next line.
        QCOMPARE(disk.diskMapPrevious() == std::optional(current), becomesPrevious);
        QCOMPARE(diskMapCache::load(true) == std::optional(current), becomesPrevious);
    }

    void refreshesOnlyAStaleMap_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("watchOn");
        QTest::addColumn<bool>("measures");
        // The limit is exclusive: a map of exactly 86400 seconds is still fresh, one of 86401 is
        // stale. The clock stands still in this test, so the rows can sit right on the limit.
        QTest::newRow("a day exactly") << 86400 << true << false;
        QTest::newRow("a second more") << 86401 << true << true;
        QTest::newRow("watch off") << 86401 << false << false;
    }
    void refreshesOnlyAStaleMap()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, watchOn);
        QFETCH(bool, measures);
        // Any fixed moment would do. The saved map is dated back from it and the store's clock
        // returns it, so the age is exactly that of the row.
        const QDateTime now(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC);
        diskMapCache::save(mapAt(now.addSecs(-ageSeconds)), false);
        test::StoreFixture fixture;
        fixture.store().changeConfig([watchOn](WibbeltConfig& config) { config.diskWatchEnabled = watchOn; });
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.store().setClock([now] { return now; });
        fixture.await(disk.loadCachedMaps());
        disk.refreshDiskMapIfStale();
        // Read right after the call, with no wait between: a stale map sets the measuring state
        // before the call returns, and a fresh one or a watch switched off leaves it unset.
        QCOMPARE(disk.diskMapMeasuring(), measures);
        // A started walk has to end before the store goes out of scope and the next test removes
        // the folders it reads. Where nothing was started this passes at once.
        QTRY_VERIFY_WITH_TIMEOUT(!disk.diskMapMeasuring(), 60000);
    }

    void childrenAreMeasuredOnce()
    {
        test::fill(test::homeDir() + "/notes/a", 40);
        test::fill(test::homeDir() + "/notes/b", 80);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        QSignalSpy changed(&disk.lookups(), &FolderLookups::childrenChanged);
        const QString folder = test::homeDir() + "/notes";
        // The folder is marked as loading before the call returns, which is how the second call
        // can see that the work is already under way and start none of its own.
        disk.lookups().loadChildren(folder);
        disk.lookups().loadChildren(folder);
        QVERIFY(disk.lookups().childrenLoading().contains(folder));
        QTRY_VERIFY(disk.lookups().children().contains(folder));
        QVERIFY(!disk.lookups().childrenLoading().contains(folder));
        QCOMPARE(changed.count(), 2); // loading, then loaded: one measurement
        const auto rows = disk.lookups().children().value(folder);
        QCOMPARE(rows.size(), std::size_t(2));
        // Larger children come first: b with 80 KiB before a with 40.
        QCOMPARE(rows[0].path, folder + "/b");
        // The rows are known by now, so asking again neither measures nor signals. A view may
        // therefore ask each time it is shown.
        disk.lookups().loadChildren(folder);
        QCOMPARE(changed.count(), 2);
    }

    void factsSkipGuidedRelativeAndKnownFolders()
    {
        // An empty .git folder is enough for the lookup to take notes for a repository, and no
        // folder is watched in this test, which gives the text checked at the end.
        QDir().mkpath(test::homeDir() + "/notes/.git");
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        const QString notes = test::homeDir() + "/notes";
        // Of the four entries one is taken: the relative path and the cache folder are passed
        // over, and notes, given twice, is looked up once.
        disk.lookups().loadFacts({{notes, 1}, {"relative/path", 1}, {test::homeDir() + "/.cache", 1}, {notes, 1}});
        QCOMPARE(disk.lookups().facts().keys(), QStringList{notes});
        QCOMPARE(disk.lookups().facts().value(notes), QString()); // in work
        QTRY_VERIFY(!disk.lookups().facts().value(notes).isEmpty());
        QVERIFY(disk.lookups().facts().value(notes).startsWith("a git repo outside your watch folders"));
    }

    // The notification center belongs to the application's delegate, which ends before the
    // store's slices: a check that comes after posts nothing and keeps no alert date.
    void aCenterGoneBeforeTheWatchTakesNoAlert()
    {
        test::StoreFixture fixture;
        // Held by a pointer so that it can be destroyed before the DiskStore, in the order in
        // which an application would end them.
        auto notifications = std::make_unique<test::FakeNotificationCenter>();
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        disk.volumeWatch().setVolumeSource(&full);
        disk.volumeWatch().installNotifications(*notifications);
        // The watch has been given this center and is not told that it goes. The check that
        // follows has to notice by itself, or it would post to a destroyed object.
        notifications.reset();
        fixture.await(disk.volumeWatch().check(false));
        QVERIFY(!disk.volumeWatch().volumes().empty()); // the check ran to its alert
        QVERIFY(!fixture.store().state().config.lastDiskAlertDate);
    }

    void lowDiskAlertOnceInTwentyHours()
    {
        QDateTime now(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC); // outlives the store, which reads it
        test::StoreFixture fixture;
        test::FakeNotificationCenter notifications;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        // Captured by reference, so each later change of now moves the store's clock without
        // setting it again.
        fixture.store().setClock([&now] { return now; });
        disk.volumeWatch().setVolumeSource(&full);
        disk.volumeWatch().installNotifications(notifications);
        fixture.await(disk.volumeWatch().check(false));
        QCOMPARE(notifications.posted().size(), std::size_t(1));
        QCOMPARE(notifications.posted()[0].title, QString("Storage is running low"));
        QVERIFY(notifications.posted()[0].body.startsWith("Data: only 5 GB free"));
        QCOMPARE(fixture.store().state().config.lastDiskAlertDate, std::optional(now));
        // Twenty hours are 72000 seconds. At 71999 after the alert the check stays silent, and one
        // second later, at exactly 72000, it alerts again, so the limit itself counts as passed.
        now = now.addSecs(71999);
        fixture.await(disk.volumeWatch().check(false));
        QCOMPARE(notifications.posted().size(), std::size_t(1));
        now = now.addSecs(1);
        fixture.await(disk.volumeWatch().check(false));
        QCOMPARE(notifications.posted().size(), std::size_t(2));
    }

    // A quick check that finds space enough measures no leftovers and drops a list six hours
    // old; a younger one still holds.
    void aQuickCheckWithSpaceEnoughDropsAnOldLeftoverList_data()
    {
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("kept");
        QTest::newRow("an hour later") << 3600 << true;
        // Six hours are 21600 seconds: at 21599 the list still holds, at 21600 it is dropped.
        QTest::newRow("a second short of six hours") << 21599 << true;
        QTest::newRow("six hours later") << 21600 << false;
        QTest::newRow("a day later") << 86400 << false;
    }
    void aQuickCheckWithSpaceEnoughDropsAnOldLeftoverList()
    {
        QFETCH(int, secondsLater);
        QFETCH(bool, kept);
        test::StoreFixture fixture;
        const QString path = restingProject(fixture);
        DevSpaceStore& devSpace = fixture.store().attachOnce<DevSpaceStore>();
        // The size is given by hand in place of a map. Without a size above the floor of
        // candidates the project would not be measured for leftovers at all.
        devSpace.setProjectSizes({{path, 60'000'000}});
        // attachOnce() hands back the slice attached two lines above, so the DiskStore works on
        // the same disk report that this test reads through devSpace.
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        disk.volumeWatch().setVolumeSource(&ample);
        // The forced check measures the leftovers although the volume has plenty of space, which
        // is how there comes to be a list that can grow old.
        fixture.await(disk.volumeWatch().check(true));
        QCOMPARE(devSpace.diskReport().projects.size(), std::size_t(1));
        const QDateTime measured = devSpace.diskReport().measuredAt;
        const QDateTime later = measured.addSecs(secondsLater);
        // The time is counted from the stamp of the list, not from the start of the test, so the
        // rows hit the limit to the second however long the first check took.
        fixture.store().setClock([later] { return later; });
        fixture.await(disk.volumeWatch().check(false));
        QCOMPARE(devSpace.diskReport().projects.empty(), !kept);
        // Dropping the list also stamps the report with the time of the quick check, while a list
        // that is kept keeps its old stamp and goes on ageing from there.
        QCOMPARE(devSpace.diskReport().measuredAt, kept ? measured : later);
        // Dropping the list is a matter of the report; the files on disk are left alone.
        QVERIFY(QFileInfo::exists(path + "/node_modules/pkg/index.js"));
    }

    // Every check hands the volumes it read to the disk report, whose level the tray panel
    // shows, also the quick ones that measure no leftovers; switching the watch off clears them.
    void everyCheckWritesItsVolumesIntoTheDiskReport_data()
    {
        QTest::addColumn<bool>("runningFull");
        QTest::addColumn<bool>("measuredBefore");
        QTest::newRow("space enough, nothing measured yet") << false << false;
        QTest::newRow("space enough, leftovers measured an hour ago") << false << true;
        QTest::newRow("running full, leftovers measured an hour ago") << true << true;
    }
    void everyCheckWritesItsVolumesIntoTheDiskReport()
    {
        QFETCH(bool, runningFull);
        QFETCH(bool, measuredBefore);
        test::StoreFixture fixture;
        const QString path = restingProject(fixture);
        DevSpaceStore& devSpace = fixture.store().attachOnce<DevSpaceStore>();
        devSpace.setProjectSizes({{path, 60'000'000}});
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        if (measuredBefore)
            fixture.await(disk.volumeWatch().check(true));
        // A copy, not a reference, since the next check changes the report in place and the
        // projects are compared with what they were before.
        const DiskWatch::Report before = devSpace.diskReport();
        // An hour later is well within the six hours that a leftover list holds, so the projects
        // have to survive the check while the volumes change.
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(3600);
        fixture.store().setClock([later] { return later; });
        const DiskStore::VolumeSource source = runningFull ? &full : &ample;
        disk.volumeWatch().setVolumeSource(source);
        fixture.await(disk.volumeWatch().check(false));
        // The source answers the same each time, so asking it again gives the volume that the
        // check must have seen, and the expected level follows from it.
        const DiskVolume fake = source({}).front();
        QCOMPARE(devSpace.diskReport().volumes, (std::vector<DiskWatch::Volume>{fake.watched()}));
        QCOMPARE(devSpace.diskReport().level(), fake.level());
        QCOMPARE(devSpace.diskReport().projects, before.projects);
        QCOMPARE(devSpace.diskReport().projects.empty(), !measuredBefore);
        disk.volumeWatch().setOn(false);
        QVERIFY(devSpace.diskReport().volumes.empty());
    }

    // While the leftovers are measured, the storage line counts the projects measured of those
    // to measure; the count is gone once the check ends.
    void theLeftoverCheckCountsItsProjects_data()
    {
        QTest::addColumn<QStringList>("projects");
        QTest::addColumn<QStringList>("counted");
        // The wording follows the total, not the count so far: 0 of 1 project, but 1 of 3
        // projects.
        QTest::newRow("one project") << QStringList{"resting"}
                                     << QStringList{"build leftovers 0 of 1 project", "build leftovers 1 of 1 project"};
        QTest::newRow("three projects") << QStringList{"one", "two", "three"}
                                        << QStringList{
                                               "build leftovers 0 of 3 projects", "build leftovers 1 of 3 projects",
                                               "build leftovers 2 of 3 projects", "build leftovers 3 of 3 projects"};
    }
    void theLeftoverCheckCountsItsProjects()
    {
        QFETCH(QStringList, projects);
        QFETCH(QStringList, counted);
        test::StoreFixture fixture;
        restingProjects(fixture, projects);
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        disk.volumeWatch().setVolumeSource(&ample);
        QStringList lines;
        connect(&disk, &DiskStore::progressChanged, this, [&] {
            const QString line = disk.storageMeasureLine(QDateTime::currentDateTimeUtc());
            // Several signals can show the same line, so a line equal to the last one is left out.
            // Lines after the measuring has ended are not noted.
            if (disk.storageMeasuring() && (lines.isEmpty() || lines.back() != line))
                lines << line;
        });
        fixture.await(disk.volumeWatch().check(true));
        // Each expected line is looked for on its own, because lines of other kinds may come
        // between them.
        for (const QString& count : counted)
            QVERIFY2(lines.contains("measuring … " + count), qPrintable(lines.join('|')));
        QCOMPARE(disk.devSpace().diskReport().projects.size(), std::size_t(projects.size()));
        QCOMPARE(disk.devSpace().diskTotal(), 0);
        QVERIFY(!disk.storageMeasureLine(QDateTime::currentDateTimeUtc()).contains("build leftovers"));
    }

    // A project that grew past the floor of candidates since the last map is measured for its
    // leftovers by the one "Measure Again" whose map finds it grown, though the map ends after
    // the leftovers' check as a whole disk does.
    void aProjectGrownSinceTheLastMapIsMeasuredByOneMeasureAgain()
    {
        test::StoreFixture fixture;
        const QString path = restingProject(fixture);
        // Seven hours old, with the project at 4096 bytes. That is below the floor of candidates,
        // so after loading this map there is nothing to measure leftovers of, as the check on
        // diskCandidates() shows.
        DiskMapReport earlier = mapAt(QDateTime::currentDateTimeUtc().addSecs(-7 * 3600));
        earlier.bytesByArea = {{"projekte", 4096}};
        earlier.entriesByArea = {{"projekte", {{path, 4096}}}};
        diskMapCache::save(earlier, false);
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        disk.volumeWatch().setVolumeSource(&ample);
        fixture.await(disk.loadCachedMaps());
        const DevSpaceStore& devSpace = disk.devSpace();
        QVERIFY(devSpace.diskCandidates().empty());
        // Forces the order that matters: the leftover check ends first, without the project, and
        // the map that finds it grown comes after. It is shared because the measuring function
        // handed to the store holds it too.
        auto leftoversChecked = std::make_shared<std::binary_semaphore>(0);
        bool told = false;
        connect(&devSpace, &DevSpaceStore::diskReportChanged, this, [&devSpace, &told, leftoversChecked] {
            // Changes that bring no measured leftovers are passed over by the valid time. The flag
            // allows one release: a binary semaphore may not be raised above one, and the report
            // changes again once the project is measured.
            if (devSpace.diskReport().measuredAt.isValid() && !std::exchange(told, true))
                leftoversChecked->release();
        });
        disk.setMapMeasure(
            [path, leftoversChecked](const QStringList&, qint64, const std::function<void(const QString&)>&) {
                // Blocks the measurement, which therefore has to run away from the thread that
                // delivers the signal. If the signal fails to come within a minute, the empty
                // report leaves the old map in place and the wait below fails in place of a hang.
                if (!leftoversChecked->try_acquire_for(std::chrono::seconds(60)))
                    return DiskMapReport{};
                DiskMapReport grown;
                grown.fullAccess = true;
                grown.used = 60'000'000;
                grown.bytesByArea = {{"projekte", 60'000'000}};
                grown.entriesByArea = {{"projekte", {{path, 60'000'000}}}};
                return grown;
            });
        // One call sets off the whole chain: the leftover check without candidates, the signal,
        // the map with 60'000'000 bytes for the project, and then a second look at the leftovers,
        // now with the project in it.
        disk.measureStorage();
        QTRY_VERIFY_WITH_TIMEOUT(disk.diskMap() && disk.diskMap()->bytes(DiskArea::projekte) == 60'000'000, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!disk.storageMeasuring(), 60000);
        const auto& measured = devSpace.diskReport().projects;
        QCOMPARE(measured.size(), std::size_t(1));
        QCOMPARE(measured.front().path, path);
        QVERIFY(measured.front().totalBytes >= 1'100'000); // measured now, its node_modules with it
    }

    // "Measure Again" measures the developer space beside the volumes and the map, and a check
    // that measured the leftovers goes on to it; one that found space enough leaves it be.
    void theDeveloperSpaceIsMeasuredWithTheStorage_data()
    {
        QTest::addColumn<bool>("measureAgain");
        QTest::addColumn<bool>("runningFull");
        QTest::addColumn<bool>("measured");
        QTest::newRow("measure again") << true << false << true;
        QTest::newRow("a check on a disk running full") << false << true << true;
        QTest::newRow("a check with space enough") << false << false << false;
    }
    void theDeveloperSpaceIsMeasuredWithTheStorage()
    {
        QFETCH(bool, measureAgain);
        QFETCH(bool, runningFull);
        QFETCH(bool, measured);
        const QString device = test::homeDir() + "/.android/avd/pixel.avd";
        // 50 * 1024 KiB are 50 MiB, the same bound that the item is checked against below.
        test::fill(device, 50 * 1024);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        disk.volumeWatch().setVolumeSource(runningFull ? &full : &ample);
        const DevSpaceStore& devSpace = disk.devSpace();
        QStringList lines;
        // Noted as they come, since the steps in between can no longer be read once the measuring
        // has ended.
        connect(&devSpace, &DevSpaceStore::devSpaceChanged, this, [&] {
            if (disk.storageMeasuring())
                lines << disk.storageMeasureLine(QDateTime::currentDateTimeUtc());
        });
        if (measureAgain)
            disk.measureStorage();
        else
            fixture.await(disk.volumeWatch().check(false, true));
        if (measured) {
            // After measureStorage() the measuring may just have begun, after an awaited check it
            // may already be over, so either state proves that it was started.
            QVERIFY(devSpace.devSpaceMeasuring() || devSpace.devSpaceReport());
            QTRY_VERIFY_WITH_TIMEOUT(!disk.storageMeasuring(), 60000);
            QVERIFY(devSpace.devSpaceReport());
            const auto& items = devSpace.devSpaceReport()->items;
            QVERIFY(std::any_of(items.begin(), items.end(), [&](const DevSpace::Item& item) {
                return item.path == device && item.bytes >= 50 * 1024 * 1024;
            }));
            QVERIFY2(!lines.filter("developer space: reading the inventory").isEmpty(), qPrintable(lines.join('|')));
            // Checks the counting line together with its plural. The total 1 takes "item", and 0,
            // 2 to 9 and numbers of two or more digits take "items", so "0 of 12 items" matches
            // and "0 of 1 items" does not.
            QVERIFY2(
                !lines.filter(QRegularExpression("developer space \\d+ of (1 item|([02-9]|\\d{2,}) items)$")).isEmpty(),
                qPrintable(lines.join('|')));
            QVERIFY(disk.storageMeasureLine(QDateTime::currentDateTimeUtc()).startsWith("measured "));
        } else {
            QVERIFY(!devSpace.devSpaceMeasuring());
            QVERIFY(!devSpace.devSpaceReport());
        }
        // init() does not know this folder, and a later home walk would count its 50 MiB.
        QDir(test::homeDir() + "/.android").removeRecursively();
    }

    void aRefusedAlertIsTriedAgainAndTheWatchOffPostsNone()
    {
        test::StoreFixture fixture;
        test::FakeNotificationCenter notifications;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        disk.volumeWatch().setVolumeSource(&full);
        disk.volumeWatch().installNotifications(notifications);
        // The center turns down the next post. Since the alert date stays unset, the pause of
        // twenty hours does not begin and a later check may try again.
        notifications.refuseNext(1);
        fixture.await(disk.volumeWatch().check(false));
        QVERIFY(!fixture.store().state().config.lastDiskAlertDate);
        // Switching the watch off empties the volumes, and an unforced check while it is off
        // leaves them empty.
        disk.volumeWatch().setOn(false);
        QVERIFY(disk.volumeWatch().volumes().empty());
        fixture.await(disk.volumeWatch().check(false));
        QVERIFY(disk.volumeWatch().volumes().empty());
        fixture.await(disk.volumeWatch().check(true)); // forced: measured, but no notification
        QCOMPARE(disk.volumeWatch().volumes().size(), std::size_t(1));
        QVERIFY(!fixture.store().state().config.lastDiskAlertDate);
        // Switching it on sets off a check of its own, which nobody awaits here, hence the wait
        // for the date. The one notification posted is this one: the refused one does not count
        // and the forced check sent none.
        disk.volumeWatch().setOn(true);
        QTRY_VERIFY(fixture.store().state().config.lastDiskAlertDate);
        QCOMPARE(notifications.posted().size(), std::size_t(1));
    }

    void adviceFindsAForgottenBrowser()
    {
        const StandIns tools;
        const QString started = QDateTime::currentDateTime().addDays(-1).toString("ddd MMM d HH:mm:ss yyyy");
        // Prints two processes, one line for each argument. The columns are the process id, its
        // parent, the resident memory in KiB, the start time and the command line. The first line
        // is an ordinary process that must not be taken for a browser; the second has a debugging
        // port and no window.
        tools.script("ps",
                     "printf '%s\\n' '    1     0  1000 " + started.toUtf8() + " /sbin/init' '  4242     1  5000 "
                         + started.toUtf8() + " /opt/google/chrome/chrome --remote-debugging-port=9222 --headless'\n");
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        QSignalSpy changed(&disk.extras(), &AdviceExtras::changed);
        fixture.await(disk.refreshAdviceExtras());
        QCOMPARE(disk.extras().browsers().size(), std::size_t(1));
        QCOMPARE(disk.extras().browsers()[0].pid, 4242);
        // The 5000 of the third column are KiB, so the store has to tell 5'120'000 bytes.
        QCOMPARE(disk.extras().browsers()[0].memory, qint64(5000) * 1024);
        QCOMPARE(disk.extras().browsers()[0].owner, QString("Automation"));
        QCOMPARE(changed.count(), 1);
        fixture.await(disk.refreshAdviceExtras());
        QCOMPARE(changed.count(), 1); // nothing new, nothing told
    }

    void aFolderGoesThroughTheRemovalQueueIntoTheTrashAndBack()
    {
        const QString folder = test::homeDir() + "/old-downloads";
        test::fill(folder, 40);
        DiskMapReport map = mapAt(QDateTime::currentDateTimeUtc());
        map.bytesByArea = {{"sonstiges", 50 * 1024}};
        // The two entries of 40 and 10 KiB make up the 50 of the area, so that what is left after
        // the move can be checked exactly.
        map.entriesByArea = {{"sonstiges", {{folder, 40 * 1024}, {test::homeDir() + "/notes", 10 * 1024}}}};
        diskMapCache::save(map, false);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.loadCachedMaps());
        fixture.await(disk.trashFolder({folder, 40 * 1024}, DiskArea::sonstiges));
        const FreeQueue& queue = fixture.store().slice<DevSpaceStore>().freeQueue();
        // The queue files a folder's job under "folder:" and its path. The state is that of
        // trashed bytes, not freed ones, and carries the size the caller gave.
        QCOMPARE(queue.state("folder:" + folder), std::optional(FreeState::trashed(40 * 1024)));
        QVERIFY(!QFileInfo::exists(folder));
        // Maps the folder's old path to its place in the Trash, which is what putBack() is asked
        // with further down.
        const QString trashed = disk.trashed().value(folder);
        QVERIFY(trashed.startsWith(TrashFolder::forHome(test::homeDir()).filesFolder() + "/"));
        QVERIFY(QFileInfo(trashed).isDir());
        // The map is corrected without a new measurement: the entry is gone and the area falls
        // from 50 to 10 KiB.
        QCOMPARE(disk.diskMap()->entries(DiskArea::sonstiges),
                 (std::vector<DiskMapEntry>{{test::homeDir() + "/notes", 10 * 1024}}));
        QCOMPARE(disk.diskMap()->bytes(DiskArea::sonstiges), qint64(10 * 1024));
        // The corrected map may reach the disk, and the new size of the Trash the extras, after
        // the move itself has been answered, so both are waited for.
        QTRY_COMPARE(diskMapCache::load(false), disk.diskMap());
        QTRY_VERIFY(disk.extras().trashBytes() >= 40 * 1024);
        QVERIFY(disk.trashing().isEmpty());
        // Moved to the Trash is not freed yet.
        QCOMPARE(fixture.store().state().statusLine(), QString("Freeing up done · 0 B freed today"));
        fixture.await(disk.putBack(folder));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!disk.trashed().contains(folder));
        QDir(folder).removeRecursively();
    }

    // A move to the Trash that is refused says, as a failure on the status line, which folder
    // stayed and why, whatever the line said before; its answer says the same.
    void aRefusedMoveToTheTrashSaysWhatAndWhy_data()
    {
        QTest::addColumn<QString>("where"); // "home/…", "outside" or "mounted"
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("why");
        QTest::newRow("a folder of another area") << "home/old-tools"
                                                  << "werkzeuge"
                                                  << "only a folder of the Other area goes to the Trash from here";
        QTest::newRow("a folder Tavrin does not touch") << "home/Documents"
                                                        << "sonstiges"
                                                        << "Tavrin does not touch this folder";
        QTest::newRow("outside the home folder") << "outside"
                                                 << "sonstiges"
                                                 << "it no longer lies inside the home folder";
        QTest::newRow("on another file system than the Trash") << "mounted"
                                                               << "sonstiges"
                                                               << "it lies on another file system than the Trash";
    }
    void aRefusedMoveToTheTrashSaysWhatAndWhy()
    {
        QFETCH(QString, where);
        QFETCH(QString, area);
        QFETCH(QString, why);
        // Declared before the mount on purpose: locals are destroyed in reverse order, so on an
        // early return the mount goes before the folder behind it is removed.
        QTemporaryDir elsewhere;
        std::unique_ptr<test::BindMount> mount;
        QString folder;
        if (where.startsWith("home/")) {
            // Cutting four characters keeps the slash: "home/old-tools" gives "/old-tools", which
            // is set behind the home folder's path.
            folder = test::homeDir() + where.mid(4);
        } else if (where == "outside") {
            folder = elsewhere.path() + "/old-downloads";
        } else {
            folder = test::homeDir() + "/mounted";
            test::fill(elsewhere.path() + "/shown", 8);
            QVERIFY(QDir().mkpath(folder));
            // The folder keeps its path inside the home folder, but its contents belong to a mount
            // of their own. Not every system lets a test mount, so a failure skips the row and
            // does not fail it.
            mount = std::make_unique<test::BindMount>(elsewhere.path() + "/shown", folder);
            if (!mount->failure().isEmpty())
                QSKIP(qPrintable(mount->failure()));
        }
        test::fill(folder, 8);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        // Puts a success on the status line first, so the failure checked below has to have
        // replaced it.
        fixture.store().reportSuccess(lcDisk(), "Measured the disk");

        const std::optional<Result<QString>> moved = fixture.await(
            disk.trashFolder({folder, 8 * 1024}, *diskArea::fromString(area)));

        QVERIFY(moved);
        QVERIFY(!*moved);
        QCOMPARE(moved->error(), why);
        const QString name = folder.section(u'/', -1);
        QCOMPARE(fixture.store().state().statusLine(),
                 statusText::failure("“" + name + "” not moved to the Trash: " + why));
        QVERIFY(fixture.store().state().statusIsFailure());
        // The refused folder still holds the file that fill() wrote, so the refusal came before
        // anything was moved.
        QVERIFY(QFileInfo::exists(folder + "/data.bin"));
        QVERIFY(disk.trashing().isEmpty());
        // The mount has to go first: with it in place the removal would reach through into the
        // folder behind it, and a mount point itself cannot be removed.
        mount.reset();
        QDir(folder).removeRecursively();
    }

    // What went to the Trash shows as the Trash's in the protected area at once.
    void trashedBytesShowAsTheTrashAtOnce()
    {
        const QString folder = test::homeDir() + "/old-videos";
        test::fill(folder, 40);
        DiskMapReport map = mapAt(QDateTime::currentDateTimeUtc());
        map.bytesByArea = {{"sonstiges", 50 * 1024}, {"geschuetzt", 30 * 1024}};
        // Pictures alone makes up the 30 KiB of the protected area, and the map has no entry for
        // the Trash yet.
        map.entriesByArea = {{"sonstiges", {{folder, 40 * 1024}, {test::homeDir() + "/notes", 10 * 1024}}},
                             {"geschuetzt", {{test::homeDir() + "/Pictures", 30 * 1024}}}};
        diskMapCache::save(map, false);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.loadCachedMaps());
        fixture.await(disk.trashFolder({folder, 40 * 1024}, DiskArea::sonstiges));
        QVERIFY(!QFileInfo::exists(folder));
        const QString trash = test::homeDir() + "/.local/share/Trash";
        // The 40 KiB leave one area and turn up in the other: 30 + 40 = 70. Taken off without
        // being added, they would look freed although the disk still holds them.
        QCOMPARE(disk.diskMap()->bytes(DiskArea::geschuetzt), qint64(70 * 1024));
        // The new entry takes its place by size, so the Trash with 40 KiB stands before Pictures
        // with 30.
        QCOMPARE(disk.diskMap()->entries(DiskArea::geschuetzt),
                 (std::vector<DiskMapEntry>{{trash, 40 * 1024}, {test::homeDir() + "/Pictures", 30 * 1024}}));
        QDir(trash).removeRecursively();
    }

    // A parked project's build leftovers removed through the queue come off its row in the
    // Projects area and add to the volume's free space at once.
    void removedLeftoversLeaveTheProjectsArea()
    {
        // No script is written, so the queue's work runs with the real tools of the system
        // folders.
        const StandIns tools;
        test::StoreFixture fixture;
        test::GitRepo repo;
        // With the packages ignored and the ignore file committed, node_modules is no work of the
        // repository that would be lost.
        repo.commit(".gitignore", "node_modules/\n", "ignore the packages");
        test::fill(repo.file("node_modules/pkg"), 300);
        // Counted by du in allocated bytes, so the figure can be taken off the map and added to
        // the free space exactly, which a sum of file lengths would not allow.
        const qint64 leftover = test::run("du", {"-sB1", repo.file("node_modules")}).split('\t').first().toLongLong();
        QVERIFY(leftover >= 300 * 1024);
        FolderCache parked = test::absentProject("parked", PortfolioDecision::Verdict::Park);
        parked.path = repo.path();
        fixture.store().setCachedFolders(std::vector<FolderCache>{parked});
        DiskMapReport map = mapAt(QDateTime::currentDateTimeUtc());
        const qint64 project = 100 * 1024 * 1024; // above the floor of projects worth measuring
        map.bytesByArea = {{"projekte", project + 1024 * 1024}};
        // The project's size is made up and far above what is on disk. Just the leftover is real,
        // so the expected row is the made-up size less the measured one.
        map.entriesByArea = {{"projekte", {{repo.path(), project}, {test::homeDir() + "/Code/other", 1024 * 1024}}}};
        diskMapCache::save(map, false);
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        disk.volumeWatch().setVolumeSource([](const QStringList&) {
            return std::vector<DiskVolume>{{"Data", "/", 500'000'000'000, 1'000'000'000'000}};
        });
        // Has to come before the removal: the freed bytes are added to volumes already read, and
        // without a check there would be none.
        fixture.await(disk.volumeWatch().check(false));
        fixture.await(disk.loadCachedMaps());
        DevSpaceStore& slice = fixture.store().slice<DevSpaceStore>();
        slice.enqueue(
            {FreeWork::leftovers({repo.path(), "parked", "Park", project, {{repo.file("node_modules"), leftover}}})});
        // Leftovers are filed under the project's path. The state is asked for first, because
        // there is none until the job is known, and an open one may still change.
        QTRY_VERIFY_WITH_TIMEOUT(slice.freeQueue().state(repo.path()) && !slice.freeQueue().state(repo.path())->open(),
                                 20000);
        // Compared before the kind, so that if the job did not go through, the test's output shows
        // the reason and not just another kind.
        QCOMPARE(slice.freeQueue().state(repo.path())->reason, QString());
        QCOMPARE(slice.freeQueue().state(repo.path())->kind, FreeState::Kind::done);
        QCOMPARE(disk.diskMap()->bytes(DiskArea::projekte), project + 1024 * 1024 - leftover);
        // The storage line's volume has that much more free space at once.
        QCOMPARE(disk.volumeWatch().volumes().front().free, qint64(500'000'000'000) + leftover);
        QCOMPARE(disk.diskMap()->entries(DiskArea::projekte),
                 (std::vector<DiskMapEntry>{{repo.path(), project - leftover},
                                            {test::homeDir() + "/Code/other", 1024 * 1024}}));
    }

    // A folder whose name holds a line feed is measured, offered and trashed as itself; the
    // folder named like its first line keeps its size and stays.
    void aNameWithALineFeedIsOfferedAndTrashedAsItself()
    {
        // Taken line by line, a tool's output would break this name after "two", which is exactly
        // the path of the folder below it.
        const QString twoLines = test::homeDir() + "/two\nlines";
        const QString two = test::homeDir() + "/two";
        test::fill(twoLines, 2048);
        test::writeFile(two + "/KEEP.txt", "keep");
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.measureDiskMap());
        QVERIFY(disk.diskMap());
        std::optional<DiskMapEntry> offered;
        for (const DiskMapEntry& entry : disk.diskMap()->entries(DiskArea::sonstiges)) {
            if (entry.path == twoLines)
                offered = entry;
            // If the 2 MiB had been booked on the first line of the name, this folder would show
            // them. The entry may also be missing from the map, since the folder is tiny; both are
            // fine.
            QVERIFY2(entry.path != two || entry.bytes < 1024 * 1024, qPrintable(QString::number(entry.bytes)));
        }
        QVERIFY(offered);
        QVERIFY(offered->bytes >= 2048 * 1024);
        // Handed on just as the map offered it, so path and size go the whole way from the
        // measurement to the Trash.
        fixture.await(disk.trashFolder(*offered, DiskArea::sonstiges));
        QVERIFY(!QFileInfo::exists(twoLines));
        QCOMPARE(test::readFile(two + "/KEEP.txt"), QByteArray("keep"));
        QVERIFY(disk.trashed().contains(twoLines));
        fixture.await(disk.putBack(twoLines));
        QVERIFY(QFileInfo(twoLines + "/data.bin").isFile());
        QDir(twoLines).removeRecursively();
        QDir(two).removeRecursively();
    }

    // What an earlier session (or another program) moved to the Trash is put back from what the
    // Trash's info files say, as after a restart; a folder the Trash holds nothing of is refused.
    void putBackReadsTheTrash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("trashed");
        QTest::newRow("moved before a restart") << "old-notes" << true;
        // The Trash's info files hold paths percent-encoded: the name is written there as
        // "old%20notes%20100%25" and has to be decoded once, not twice, to find its way back.
        QTest::newRow("a name with a blank and a percent sign") << "old notes 100%" << true;
        QTest::newRow("nothing of it in the Trash") << "never-moved" << false;
    }
    void putBackReadsTheTrash()
    {
        QFETCH(QString, name);
        QFETCH(bool, trashed);
        const QString folder = test::homeDir() + "/" + name;
        test::writeFile(folder + "/data.txt", "kept");
        // Moved without a DiskStore, so the store made below has no memory of it and can find it
        // through the info files alone, which the check on trashed() confirms.
        if (trashed)
            QVERIFY(TrashFolder::moveToTrash(folder));
        else
            QDir(folder).removeRecursively();
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        QVERIFY(disk.trashed().isEmpty());
        const std::optional<Result<QString>> back = fixture.await(disk.putBack(folder));
        QVERIFY(back);
        if (trashed) {
            QVERIFY2(bool(*back), qPrintable(back->error()));
            QCOMPARE(test::readFile(folder + "/data.txt"), QByteArray("kept"));
            QCOMPARE(fixture.store().state().statusLine(), "Put “" + name + "” back");
        } else {
            QVERIFY(!*back);
            QCOMPARE(back->error(), "The Trash holds nothing from " + folder);
            QCOMPARE(fixture.store().state().statusLine(), "⚠️ The Trash holds nothing from " + folder);
        }
        QDir(folder).removeRecursively();
    }

    void adviceLeavesOutWhatTheQueueFreed()
    {
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        DevSpaceStore& devSpace = fixture.store().slice<DevSpaceStore>();
        std::vector<DiskOffer> offers;
        // The three sizes add up to 300 + 200 + 50 = 550. The paths do not exist and need not,
        // since the offers are set by hand and the work is replaced below.
        for (const auto& [name, bytes] : std::vector<std::pair<QString, qint64>>{{"a", 300}, {"b", 200}, {"c", 50}}) {
            offers.push_back(DiskOffer::folderOffer("/h/" + name, bytes, "sonstiges"));
            // The advice is made of offers, and this tier is set on each of them so that all three
            // count, as the 550 bytes show.
            offers.back().tier = DevSpace::Tier::kannWeg;
        }
        devSpace.setDiskOffers(offers);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QCOMPARE(disk.adviceBytes(now), qint64(550));
        // Stands in for the removal itself, so the queue runs in earnest without touching a file.
        // The first offer ends as trashed, the two others as skipped.
        devSpace.freeQueue().setPerform([](FreeWork work) -> QCoro::Task<FreeState> {
            co_return work.key().endsWith("/a") ? FreeState::trashed(300) : FreeState::skipped("in use again");
        });
        disk.freeAdvice(now);
        // freeAdvice() just hands the work over, so the states are read after the queue has no
        // open job left.
        QTRY_VERIFY(devSpace.freeQueue().open().empty());
        QCOMPARE(devSpace.freeQueue().jobs().size(), std::size_t(3));
        // What went to the Trash is no longer advised; what was skipped is advised again.
        QStringList keys;
        for (const FreeWork& work : disk.adviceWorks(now))
            keys << work.key();
        QCOMPARE(keys, (QStringList{"folder:/h/b", "folder:/h/c"}));
        // 550 less the 300 that went to the Trash; the 200 and 50 that were skipped count again.
        QCOMPARE(disk.adviceBytes(now), qint64(250));
    }

    void foldersOutsideTheRuleNeverReachTheQueue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("linkOut");
        QTest::newRow("a link out of the home folder") << "elsewhere" << true;
        QTest::newRow("a project of a watch folder") << "Code/shop" << false;
    }
    void foldersOutsideTheRuleNeverReachTheQueue()
    {
        QFETCH(QString, name);
        QFETCH(bool, linkOut);
        const QString folder = test::homeDir() + "/" + name;
        // The process id keeps two runs at the same time from sharing the folder.
        const QString outside = QDir::tempPath() + "/disk-outside-"
            + QString::number(QCoreApplication::applicationPid());
        test::fill(outside, 8);
        if (linkOut)
            QVERIFY(QFile::link(outside, folder));
        else
            test::fill(folder, 8);
        test::StoreFixture fixture;
        // Watching Code makes Code/shop a project, which is what bars it in the second row. In the
        // first row the folder lies in the home folder by name, but the link leads out of it.
        fixture.store().changeConfig(
            [](WibbeltConfig& config) { config.watchedFolders = {WatchFolder::create(test::homeDir() + "/Code")}; });
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.trashFolder({folder, 8 * 1024}, DiskArea::sonstiges));
        // No state at all, not a failed one: the folder was turned away before a job was made of
        // it. The area passed is the right one, so the refusal is due to the folder.
        QCOMPARE(fixture.store().slice<DevSpaceStore>().freeQueue().state("folder:" + folder), std::nullopt);
        QVERIFY(QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(outside + "/data.bin"));
        // Removes the link itself and does nothing to a real folder. It has to come before the
        // recursive removal, which would follow the link into the folder outside.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QDir(outside).removeRecursively();
    }

    // Emptying the Trash is a job of the removal queue, which shows what it freed.
    void emptyingTheTrashGoesThroughTheQueue()
    {
        const TrashFolder trash = TrashFolder::forHome(test::homeDir());
        test::fill(trash.filesFolder() + "/old", 64);
        diskMapCache::save(mapAt(QDateTime::currentDateTimeUtc()), false);
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.loadCachedMaps());
        const FreeQueue& queue = fixture.store().slice<DevSpaceStore>().freeQueue();
        // Made just to learn the id under which the queue files the job, so the size given here is
        // of no account.
        const QString id = DiskOffer::trashOffer(trash.root(), 0).id();
        // Returns without a task to await, so the end of the job is read from its state in the
        // queue, first that there is one and then that it is no longer open.
        disk.emptyTrashConfirmed();
        QTRY_VERIFY_WITH_TIMEOUT(queue.state(id) && !queue.state(id)->open(), 20000);
        QCOMPARE(queue.state(id)->kind, FreeState::Kind::done);
        QVERIFY(queue.state(id)->bytes >= 64 * 1024);
        QVERIFY(!QFileInfo::exists(trash.filesFolder() + "/old"));
    }

    // What emptying frees is what the Trash's entries held, a trashed file beside a folder too.
    void emptyingTheTrashFreesWhatItHeld()
    {
        const TrashFolder trash = TrashFolder::forHome(test::homeDir());
        test::writeFile(trash.filesFolder() + "/loose.bin", QByteArray(200 * 1024, 'l'));
        test::fill(trash.filesFolder() + "/folder", 16);
        qint64 held = 0;
        // Lists the entries directly in the Trash, files as well as folders, each with its
        // allocated bytes. The line for the files folder itself is left out, because emptying
        // keeps that folder and its own blocks are not freed.
        for (const auto& [path, bytes] : test::duFigures({"-a", "-d", "1"}, {trash.filesFolder()}))
            if (path != QFile::encodeName(trash.filesFolder()).toStdString())
                held += bytes;
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        // No possible result, so a task that did not run to its end cannot be taken for one that
        // freed nothing.
        qint64 freed = -1;
        // The slice and the result go in as parameters, since a coroutine keeps its parameters in
        // its frame, but not the captures of a lambda that is gone.
        fixture.await([](DiskStore& slice, qint64& out) -> QCoro::Task<> {
            out = co_await slice.extras().emptyTrash();
        }(disk, freed));
        // 200 + 16 = 216 KiB of contents at least, which guards against a du figure of nothing
        // matching a freed amount of nothing.
        QVERIFY(held >= 216 * 1024);
        QCOMPARE(freed, held);
        QCOMPARE(disk.extras().trashBytes(), 0);
    }

    void followsMemoryPressure()
    {
        const QString file = test::homeDir() + "/pressure";
        // Has the form of the kernel's memory pressure file, with all averages at zero, so the
        // watch starts from a calm system.
        test::writeFile(file, "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
        test::StoreFixture fixture;
        DiskStore disk(fixture.store(), fixture.store().attachOnce<DevSpaceStore>());
        QSignalSpy rose(&disk.memory(), &MemoryWatch::rose);
        disk.memory().start(std::chrono::milliseconds(20), file);
        // A second start is ignored. If it took over, the readings would come from a file that
        // does not exist and the changes below would go unseen.
        disk.memory().start(std::chrono::milliseconds(20), "/no/such/file");
        QVERIFY(disk.memory().watched());
        // A ten-second average of 20 for "some" is enough for the first raised level, without a
        // "full" line in the file.
        test::writeFile(file, "some avg10=20.00 avg60=0.00 avg300=0.00 total=0\n");
        QTRY_COMPARE(disk.memory().level(), DiskLevel::knapp);
        // The watch reads every 20 ms and tells of no reading that changed nothing: five readings' time.
        QVERIFY(!QTest::qWaitFor([&rose] { return rose.count() > 1; }, 100));
        QCOMPARE(rose.count(), 1);
        test::writeFile(file,
                        "some avg10=50.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=30.00 avg60=0 avg300=0 total=0\n");
        QTRY_COMPARE(disk.memory().level(), DiskLevel::kritisch);
        // One signal for each step upwards: calm to knapp, then knapp to kritisch.
        QCOMPARE(rose.count(), 2);
        QCOMPARE(rose.last().first().value<DiskLevel>(), DiskLevel::kritisch);
        // The pressure is critical throughout these lines, so the answer changes with the
        // maintenance setting alone: load counts just while maintenance is on.
        fixture.store().changeConfig([](WibbeltConfig& config) { config.maintenance.enabled = true; });
        QVERIFY(disk.systemUnderLoad());
        fixture.store().changeConfig([](WibbeltConfig& config) { config.maintenance.enabled = false; });
        QVERIFY(!disk.systemUnderLoad());
        test::writeFile(file, "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
        // The level falls straight back from kritisch to ok, and the count of signals stays at
        // two, since a fall is not announced as a rise.
        QTRY_COMPARE(disk.memory().level(), DiskLevel::ok);
        QCOMPARE(rose.count(), 2);
    }
};

TAVRIN_TEST(DiskStoreTest)

#include "DiskStoreTest.moc"
