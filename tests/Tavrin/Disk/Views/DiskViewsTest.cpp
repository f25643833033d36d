/*
 * Drives the disk pages, rows, treemap, folder tree, free picker and removal queue through their
 * public calls, clicks and keys, and reads back the texts, routes and store state they lead to.
 * Most tests build a store fixture, attach the developer space store before the disk store that
 * takes it, feed in a cached map, offers or a made-up volume source, and then look at a page or
 * its rows. Work that would finish by itself is held back, either by a signal the queue's removals
 * wait for or by a measurement that stops at each step, so that the states in between can be seen.
 * Cached map files and the test home are shared between tests, which is why some tests clear them
 * first.
 */
#include "Tavrin/Disk/Views/DiskViews.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FreePageText.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/Disk/Views/AdvicePage.h"
#include "Tavrin/Disk/Views/DevSpaceLinks.h"
#include "Tavrin/Disk/Views/DiskAreaList.h"
#include "Tavrin/Disk/Views/DiskAreaPage.h"
#include "Tavrin/Disk/Views/DiskMapProgressCard.h"
#include "Tavrin/Disk/Views/DiskTreemap.h"
#include "Tavrin/Disk/Views/FolderTreeModel.h"
#include "Tavrin/Disk/Views/FreeChip.h"
#include "Tavrin/Disk/Views/FreePickPage.h"
#include "Tavrin/Disk/Views/FreePicker.h"
#include "Tavrin/Disk/Views/FreeQueuePage.h"
#include "Tavrin/Disk/Views/FreeSummaryBar.h"
#include "Tavrin/Disk/Views/ProjectLinks.h"
#include "Tavrin/Disk/Views/StackedBar.h"
#include "Tavrin/Disk/Views/StorageSection.h"
#include "Tavrin/Disk/Views/TierLine.h"
#include "Tavrin/Disk/Views/VolumePage.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/support/ClickRow.h"
#include "tests/support/GitRepo.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <condition_variable>
#include <mutex>

using namespace tavrin;

// Both are column types of the stacked bar's table, and QTest needs their metatypes to store the
// cells.
Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// Gives three areas with fixed sizes, so sorted by size they come as projekte 9000, sonstiges
// 3000, unsichtbar 500. Only sonstiges gets folder entries, those of the caller, so folder tests
// open that area's page.
DiskMapReport mapOf(std::vector<DiskMapEntry> other, bool fullAccess = true)
{
    DiskMapReport report;
    report.measuredAt = QDateTime::currentDateTimeUtc();
    report.fullAccess = fullAccess;
    report.bytesByArea = {{"sonstiges", 3000}, {"projekte", 9000}, {"unsichtbar", 500}};
    report.entriesByArea = {{"sonstiges", std::move(other)}};
    // In seconds: the progress card words this as "last time 1 min 40 s".
    report.duration = 100;
    return report;
}

// Offers of three tiers in two areas: the projects' two safe ones (2.5 MB), one unused for long
// (700 KB) and one in use (9 MB); the rest of the home's one safe folder (400 KB).
std::vector<DiskOffer> areaOffers()
{
    using DevSpace::Tier;
    // The last argument is the area in its text form, the same keys mapOf() uses, and it decides
    // which area's row an offer is counted in.
    return {DiskOffer::made(DiskOffer::Kind::worktree, "/w/a", "a", {}, 2'000'000, Tier::kannWeg, "projekte"),
            DiskOffer::made(DiskOffer::Kind::ignoredFolder, "/w/b", "b", {}, 500'000, Tier::kannWeg, "projekte"),
            DiskOffer::made(DiskOffer::Kind::ignoredFolder, "/w/c", "c", {}, 700'000, Tier::wahrscheinlich, "projekte"),
            DiskOffer::made(DiskOffer::Kind::worktree, "/w/d", "d", {}, 9'000'000, Tier::inGebrauch, "projekte"),
            DiskOffer::made(DiskOffer::Kind::folder, "/h/e", "e", {}, 400'000, Tier::kannWeg, "sonstiges")};
}

QStringList labelsOf(const QWidget& widget)
{
    // Visibility is asked relative to the given widget, so the texts of a page that was never
    // shown can be read, while labels hidden inside it are still left out.
    QStringList texts;
    for (const KitLabel* label : widget.findChildren<KitLabel*>())
        if (label->isVisibleTo(&widget))
            texts << label->text();
    return texts;
}

// A stand-in du that stays a while, so that a measurement can be watched under way; the walk of
// the system folders, which runs beside the home folder's, stays longer.
// A measurement that waits at each step until the test lets it go on.
class HeldMeasure final {
public:
    // The returned function keeps a pointer to this object and may still be waiting in it, so the
    // object must outlive the store that runs the measurement.
    DiskStore::MapMeasure measure()
    {
        return [this](const QStringList&, qint64, const std::function<void(const QString&)>& step) {
            for (const char* name : {"Home folder", "System folders"}) {
                // The step is announced before the wait, so a watcher sees it as running for as
                // long as the test holds it.
                step(QString::fromUtf8(name));
                std::unique_lock guard(m_lock);
                // Waiting on the counter and not on the wake-up alone means that a goOn() which
                // comes too early is not lost, and a spurious wake-up lets nothing through.
                m_wake.wait(guard, [this] { return m_released > 0; });
                // Uses up one permission, so the two steps need two calls of goOn().
                --m_released;
            }
            DiskMapReport report;
            // A single small area is enough, because the tests watch the way to the report and not
            // its figures.
            report.bytesByArea[diskArea::toString(DiskArea::sonstiges)] = 4096;
            return report;
        };
    }
    void goOn()
    {
        // The counter is changed under the same lock that the waiting side checks it with;
        // otherwise a wake-up could fall between its check and its sleep.
        const std::lock_guard guard(m_lock);
        ++m_released;
        m_wake.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    // Number of steps that may still pass, guarded by m_lock. It is a count and not a flag, so
    // that calls add up.
    int m_released = 0;
};

} // namespace

// The disk's registration, the treemap, the area rows, the folder tree and the progress card.
class DiskViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before each test function and each data row. Several tests save a map, and
    // one left behind would give the tests that expect an unmeasured disk a measured one.
    void init()
    {
        QFile::remove(diskMapCache::file(false));
        QFile::remove(diskMapCache::file(true));
    }
    // Runs after each test, also after one that failed half-way, so the variable does not carry
    // over.
    void cleanup() { qunsetenv("TAVRIN_TOOL_PATH"); }

Q_SIGNALS:
    // Lets the held removals of a test go on.
    void released();

private Q_SLOTS:

    void registersPagesActionsAndKeys()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        // The developer space store is attached first and passed in. The disk store is attached by
        // the registration itself, which the next check proves.
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        QVERIFY(fixture.store().findSlice<DiskStore>());
        for (const RouteKind kind : {RouteKind::DiskArea, RouteKind::Volume, RouteKind::Advice, RouteKind::FreeQueue,
                                     RouteKind::Tier, RouteKind::DevSpace, RouteKind::LeftoversAll})
            QVERIFY(registry.pages().has(kind));
        // An id that names no tier gives a null page and not an empty one; the same holds for an
        // unknown area below.
        QVERIFY(!registry.pages().make(RouteKind::Tier, "sometimes"));
        // The page comes as a bare pointer that the test has to own. It is declared after the
        // fixture, so it is destroyed before the store it reads.
        std::unique_ptr<QWidget> tier(registry.pages().make(RouteKind::Tier, "wahrscheinlich"));
        QVERIFY(labelsOf(*tier).contains("Probably Unneeded"));
        QVERIFY(labelsOf(*tier).contains("0 B in 0 items"));
        std::unique_ptr<QWidget> caches(registry.pages().make(RouteKind::DevSpace, "cache"));
        QVERIFY(labelsOf(*caches).contains("Package Caches"));
        QVERIFY(labelsOf(*caches).contains("Not measured yet."));
        // This page covers all projects and takes no id, hence the empty argument.
        std::unique_ptr<QWidget> leftovers(registry.pages().make(RouteKind::LeftoversAll, QString()));
        QVERIFY(labelsOf(*leftovers).contains("0 B in 0 projects"));
        QVERIFY(labelsOf(*leftovers).contains("No build leftovers found in dormant projects."));
        QVERIFY(!registry.pages().make(RouteKind::DiskArea, "nowhere"));
        std::unique_ptr<QWidget> page(registry.pages().make(RouteKind::DiskArea, "sonstiges"));
        QVERIFY(dynamic_cast<DiskAreaPage*>(page.get()));
        // Fixes what each bridge action is classed as: measuring only reads, putting back changes
        // data, and trashing a folder is destructive. Reclassifying an action has to be a
        // deliberate change here too.
        const std::map<QString, ActionClass> classes{
            {"diskMapScan", ActionClass::reads},       {"adviceRefresh", ActionClass::reads},
            {"diskCheck", ActionClass::reads},         {"diskTrashFolder", ActionClass::destructive},
            {"diskPutBack", ActionClass::changesData}, {"diskVolumeFixture", ActionClass::changesData}};
        for (const auto& [name, actionClass] : classes) {
            // Looks the name up before at() is used, so a missing action fails with its name and
            // not with an exception.
            QVERIFY2(registry.bridge().actions().count(name), qPrintable(name));
            QCOMPARE(registry.bridge().actions().at(name).actionClass, actionClass);
        }
        QMap<QString, QString> snapshot;
        // All readers write into one map, so their keys must differ from each other.
        for (const auto& reader : registry.bridge().snapshotReaders())
            reader(snapshot, QDateTime::currentDateTimeUtc());
        // A dash stands for a figure that was not measured, while counts and sums below start at
        // 0.
        QCOMPARE(snapshot.value("diskmap.areas"), QString("-"));
        QCOMPARE(snapshot.value("disk.level"), QString("-"));
        QCOMPARE(snapshot.value("disk.memoryPressure"), QString("ok"));
        QCOMPARE(snapshot.value("storage.measure"), QString("not measured yet"));
        QCOMPARE(snapshot.value("advice.browsers"), QString());
        // Before a first check: no leftovers, no project line, no advice.
        QCOMPARE(snapshot.value("disk.projects"), QString("0"));
        QCOMPARE(snapshot.value("disk.reclaimable"), QString("0"));
        QVERIFY(std::none_of(snapshot.keyBegin(), snapshot.keyEnd(),
                             [](const QString& key) { return key.startsWith("disk.project."); }));
        QCOMPARE(snapshot.value("advice.count"), QString("0"));
        QCOMPARE(snapshot.value("advice.bytes"), QString("0"));
        QCOMPARE(snapshot.value("advice.items"), QString(""));
        // The value alone proves nothing, as a missing key also reads as an empty string; this
        // shows that the key is really written.
        QVERIFY(snapshot.contains("advice.items"));
    }

    // Showing This Computer starts what its earlier features start, then the advice's extras,
    // which end with a scan of the offers.
    void showingThisComputerRefreshesTheAdviceExtras()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        int earlier = 0;
        MainListEntry mac;
        mac.shown = [&earlier] { ++earlier; };
        // The entry is put in place before the registration, because the test is about the
        // registration adding to an existing entry without replacing what it does.
        registry.lists().takeOver(MainList::Mac, mac);
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        const DevSpaceStore& devSpace = fixture.store().slice<DevSpaceStore>();
        QVERIFY(!devSpace.offersScannedAt());
        const MainListEntry* shown = registry.lists().entry(MainList::Mac);
        QVERIFY(shown && shown->shown);
        shown->shown();
        // The earlier callback must have run exactly once by the time the call returns; the scan
        // is only started by it and ends later.
        QCOMPARE(earlier, 1);
        // The scan's time stamp is the last thing to come, so waiting for it covers the extras
        // that run before it.
        QTRY_VERIFY_WITH_TIMEOUT(devSpace.offersScannedAt().has_value(), 20000);
    }

    void theMachineReadsTheFullestVolumeAndTheMemory()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        DiskStore& disk = fixture.store().slice<DiskStore>();
        listBadges::MachineReadings calm;
        // The reading is filled in through the argument. The disk stays unset while no volume has
        // been checked, but the memory already has a level.
        registry.lists().readMachine(calm);
        QVERIFY(!calm.worstDisk); // nothing measured yet
        QCOMPARE(calm.memoryPressure, MacLevel::Ok);
        // Made-up volumes replace the real ones, so the level does not depend on the machine that
        // runs the test.
        disk.volumeWatch().setVolumeSource([](const QStringList&) {
            // Free bytes come before the total. The first volume has 50 % free and the second 40
            // of 500 GB, so 8 %; the second decides the level although it is listed last.
            return std::vector<DiskVolume>{{"Big", "/a", 500'000'000'000, 1'000'000'000'000},
                                           {"Full", "/b", 40'000'000'000, 500'000'000'000}};
        });
        fixture.await(disk.volumeWatch().check(true));
        // A fresh object, so that nothing from the first reading can be mistaken for the second.
        listBadges::MachineReadings tight;
        registry.lists().readMachine(tight);
        QCOMPARE(tight.worstDisk, std::optional(MacLevel::Knapp));
        QCOMPARE(listBadges::machine(tight).text, QString("low"));
    }

    void storageSectionRows()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        DiskStore& disk = fixture.store().slice<DiskStore>();
        // Puts key and title in one text, so that a whole list, its order included, is compared in
        // one go.
        auto keys = [&disk](bool watchOn) {
            QStringList found;
            for (const ListRow& row : StorageSection::rowsOf(disk, watchOn, QDateTime::currentDateTimeUtc()))
                found << row.key + u'=' + row.title;
            return found;
        };
        // Before anything is measured, the two links that measure stand under the first line.
        const QStringList measureLinks{"measure:devSpace=Measure Emulators and Caches",
                                       "measure:disk=Measure the Whole Disk (a Few Minutes)"};
        // The watch setting only changes the first line; both measuring links are offered either
        // way.
        QCOMPARE(keys(true), QStringList{"empty=Reading storage …"} + measureLinks);
        QCOMPARE(keys(false), QStringList{"empty=Storage watch is off — turn it on in Settings."} + measureLinks);
        disk.volumeWatch().setVolumeSource([](const QStringList&) {
            // 5 GB of 1 TB is 0.5 % free, which gives the trailing "critical" checked further
            // down.
            return std::vector<DiskVolume>{{"Data", "/", 5'000'000'000, 1'000'000'000'000}};
        });
        fixture.await(disk.volumeWatch().check(true));
        QCOMPARE(keys(true), QStringList{"vol:Data=Data"} + measureLinks);
        // The map has to be on disk before the load below, which is what brings it into the store.
        diskMapCache::save(mapOf({}), false);
        fixture.await(disk.loadCachedMaps());
        const auto rows = StorageSection::rowsOf(disk, true, QDateTime::currentDateTimeUtc());
        // With a map its areas stand in for the overview and its link.
        QCOMPARE(keys(true),
                 (QStringList{"vol:Data=Data", "measure:devSpace=Measure Emulators and Caches",
                              "disk:projekte=Projects", "disk:sonstiges=Other", "disk:unsichtbar=Unassigned"}));
        QCOMPARE(rows[0].trailing, QString("critical"));
        QCOMPARE(rows[0].subtitle, QString("5 GB free of 1 TB"));
        QCOMPARE(rows[0].route, QString("vol:Data"));
        // The sections come as bare pointers without an owner, so they are deleted by hand at the
        // end.
        const auto sections = registry.sections().make(CompositePage::ThisComputer, QString());
        QCOMPARE(sections.size(), std::size_t(1));
        QVERIFY(dynamic_cast<StorageSection*>(sections.front()));
        qDeleteAll(sections);
    }

    // Before the disk is mapped, the storage section lists the developer space's kinds, each
    // opening its page; the developer tools' page links the same kinds, with or without a map.
    void theDeveloperSpaceHasItsWaysIn()
    {
        // The figure is in KiB: 52'000 × 1024 is 53'248'000 bytes, just above the 50 MB from which
        // caches are listed. A smaller file would leave no row to find.
        test::fill(test::homeDir() + "/.npm/_cacache", 52'000);
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        DiskStore& disk = fixture.store().slice<DiskStore>();
        // Waits for the whole measurement, as the rows are built from the finished report.
        fixture.await(disk.devSpace().scanDevSpace());
        QVERIFY(disk.devSpace().devSpaceReport());
        const auto rows = StorageSection::rowsOf(disk, true, QDateTime::currentDateTimeUtc());
        const auto caches = std::find_if(rows.begin(), rows.end(),
                                         [](const ListRow& row) { return row.key == "dev:cache"; });
        QVERIFY(caches != rows.end());
        QCOMPARE(caches->title, QString("Package Caches"));
        QCOMPARE(caches->route, QString("dev:cache"));
        // The expected text is computed from the report, since the measured size can differ a
        // little from what was written.
        QCOMPARE(caches->trailing, diskText::bytes(disk.devSpace().devSpaceReport()->bytes(DevSpace::Kind::cache)));
        // Shows that the size really comes from the file written above and not from an empty
        // report that happens to match.
        QVERIFY(disk.devSpace().devSpaceReport()->bytes(DevSpace::Kind::cache) > 50'000'000);
        // Measured already: only the whole disk's link is left.
        QCOMPARE(rows.back().key, QString("measure:disk"));
        QVERIFY(
            std::none_of(rows.begin(), rows.end(), [](const ListRow& row) { return row.key == "measure:devSpace"; }));

        // The second half takes the other way in. There is still no map, so the links on this page
        // must not depend on one.
        DiskAreaPage page(fixture.store(), disk, DiskArea::werkzeuge);
        page.resize(900, 1200);
        page.show();
        // The click below goes to a position on the screen widget, so the list has to be shown and
        // laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* links = page.findChild<RowListView*>("devSpaceLinks");
        QVERIFY(links);
        QVERIFY(test::clickRow(*links, "dev:cache"));
        // A chosen row does not open a page directly but sets the store's main selection, which is
        // what a test can observe without a main window.
        QTRY_COMPARE(fixture.store().state().mainSelection, std::optional<QString>("dev:cache"));
    }

    // The developer tools' links before and after a measurement: a way to measure, and never a
    // heading with nothing under it.
    void devSpaceLinksSayWhatTheyHold()
    {
        // Another test writes a cache above the size floor into the same test home. Left there, it
        // would be found and the last expectation would not hold.
        QDir(test::homeDir() + "/.npm").removeRecursively();
        test::StoreFixture fixture;
        // The inner call attaches the developer space store and the outer one needs it as its
        // argument, so the nesting also fixes the order. This is the short way to the stores
        // without a registry.
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        const auto shown = [&disk] {
            QStringList texts;
            for (const ListRow& row : DevSpaceLinks::rowsOf(disk, QDateTime::currentDateTimeUtc()))
                texts << row.key + '=' + row.title;
            return texts;
        };
        QCOMPARE(shown(), (QStringList{"empty=Not measured yet.", "measure:devSpace=Measure Emulators and Caches"}));
        DiskAreaPage page(fixture.store(), disk, DiskArea::werkzeuge);
        auto* links = page.findChild<RowListView*>("devSpaceLinks");
        QVERIFY(links);
        // Sends the list's signal by hand, which tests the page's handling of it without having to
        // show the window.
        Q_EMIT links->actionChosen("measure:devSpace", "Measure Emulators and Caches");
        // The measurement runs on after the signal returns, with a generous limit for slow
        // machines.
        QTRY_VERIFY_WITH_TIMEOUT(disk.devSpace().devSpaceReport().has_value(), 30000);
        // Once the report is there the state must be back at rest, or the link would still read as
        // measuring.
        QVERIFY(!disk.devSpace().devSpaceMeasuring());
        // After a measurement without finds the measuring link is gone and one line with the floor
        // takes its place.
        QCOMPARE(shown(), QStringList{"empty=No emulators or package caches of 50 MB or more were found."});
    }

    // The System area's swap line says what shrinks swap.
    void theSwapLineSaysWhatShrinksIt()
    {
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        DiskAreaPage page(fixture.store(), disk, DiskArea::system);
        QStringList texts;
        // Takes all labels, hidden ones too, unlike labelsOf(), so the test does not depend on
        // which of them the page shows.
        for (const KitLabel* label : page.findChildren<KitLabel*>())
            texts << label->text();
        QVERIFY2(texts.contains("It shrinks when memory-hungry programs quit, or with a restart."),
                 qPrintable(texts.join(" | ")));
        QVERIFY(page.findChild<LinkButton*>());
    }

    void projectLinksNameTheVerdictOrTheFolder()
    {
        SteeringItem decided;
        decided.id = QUuid::createUuid();
        decided.path = "/home/u/Code/shop";
        // The proposal and the decision differ on purpose: the row must read "Stop" from the
        // decision, not the proposed Park.
        decided.proposal.verdict = PortfolioDecision::Verdict::Park;
        PortfolioDecision stop;
        stop.verdict = PortfolioDecision::Verdict::Stopp;
        decided.decision = stop;
        SteeringItem proposed;
        proposed.id = QUuid::createUuid();
        proposed.path = "/home/u/Code/blog";
        // This one has no decision, so the proposal's verdict is what the row shows.
        proposed.proposal.verdict = PortfolioDecision::Verdict::Merge;
        std::vector<DiskMapEntry> entries{
            {"/home/u/Code/shop", 3}, {"/home/u/Code/blog", 2}, {"/home/u/Code/loose", 1}};
        // Brings the entries to 23, more than the list shows, so the size check below proves the
        // cut. Their size of 0 keeps them behind the three that are looked at.
        for (int i = 0; i < 20; ++i)
            entries.push_back({"/home/u/Code/x" + QString::number(i), 0});
        const auto rows = ProjectLinks::rowsOf(entries, {decided, proposed}, {}, nullptr, "/home/u");
        QCOMPARE(rows.size(), ProjectLinks::shown);
        QCOMPARE(rows[0].subtitle, QString("Stop"));
        QCOMPARE(rows[0].route, MainRoute::ofProject(decided.id));
        QCOMPARE(rows[1].subtitle, QString("Merge"));
        // No project is known for this path, so the row has the folder's name and place with the
        // home shortened to ~, no route to a project page, and one action instead.
        QCOMPARE(rows[2].title, QString("loose"));
        QCOMPARE(rows[2].subtitle, QString("~/Code/loose"));
        QVERIFY(rows[2].route.isEmpty());
        QCOMPARE(rows[2].actions.size(), 1);
        QCOMPARE(rows[2].trailing, QString("1 byte"));
    }

    // The build leftovers' page leads the project links, and a project's offered build files
    // follow its verdict or its folder.
    void projectLinksLeadToTheLeftoversAndNameBuildFiles_data()
    {
        // Says whether a leftovers row is handed over; the expected rows below it are the same in
        // both cases.
        QTest::addColumn<bool>("leftoversPage");
        QTest::addColumn<QStringList>("shown");
        // Each text is key, title, subtitle and trailing. The shop has a verdict and the blog has
        // none, so one is followed by "Stop" and the other by its folder. An offer of 0 B is still
        // named, while the loose folder has no build files offer and gets no such words.
        QTest::newRow("with the leftovers' page")
            << true
            << QStringList{"left:all|Build Leftovers of Dormant Projects|2 projects|70 MB",
                           "/home/u/Code/shop|shop|Stop · 64 MB build files|3 bytes",
                           "/home/u/Code/blog|blog|~/Code/blog · 0 B build files|2 bytes",
                           "/home/u/Code/loose|loose|~/Code/loose|1 byte"};
        QTest::newRow("without it") << false
                                    << QStringList{"/home/u/Code/shop|shop|Stop · 64 MB build files|3 bytes",
                                                   "/home/u/Code/blog|blog|~/Code/blog · 0 B build files|2 bytes",
                                                   "/home/u/Code/loose|loose|~/Code/loose|1 byte"};
    }
    void projectLinksLeadToTheLeftoversAndNameBuildFiles()
    {
        QFETCH(bool, leftoversPage);
        QFETCH(QStringList, shown);
        SteeringItem shop;
        shop.id = QUuid::createUuid();
        shop.path = "/home/u/Code/shop";
        shop.proposal.verdict = PortfolioDecision::Verdict::Stopp;
        using DevSpace::Tier;
        // Offers of other kinds and of other folders name no build files.
        const std::vector<DiskOffer> offers{
            DiskOffer::made(DiskOffer::Kind::worktree, "/home/u/Code/loose", "loose", {}, 5, Tier::kannWeg, "projekte"),
            DiskOffer::made(DiskOffer::Kind::buildFiles, "/home/u/Code/shop", "shop", {}, 64'000'000, Tier::kannWeg,
                            "projekte"),
            DiskOffer::made(DiskOffer::Kind::buildFiles, "/home/u/Code/blog", "blog", {}, 0, Tier::kannWeg, "projekte"),
            DiskOffer::made(DiskOffer::Kind::buildFiles, "/home/u/Code/shop", "shop", {}, 9, Tier::kannWeg,
                            "projekte")};
        // Filled by position: id, title, short name, bytes, hue, subtitle. The 70'000'000 bytes
        // become the trailing 70 MB and the id becomes the row's key and route.
        const StorageArea page{
            "left:all",  "Build Leftovers of Dormant Projects", "Build leftovers", 70'000'000, StorageArea::Hue::brown,
            "2 projects"};
        // A null pointer means that there is no leftovers page, and the row is then left out.
        const auto rows = ProjectLinks::rowsOf(
            {{"/home/u/Code/shop", 3}, {"/home/u/Code/blog", 2}, {"/home/u/Code/loose", 1}}, {shop}, offers,
            leftoversPage ? &page : nullptr, "/home/u");
        QStringList texts;
        for (const ListRow& row : rows)
            texts << QStringList{row.key, row.title, row.subtitle, row.trailing}.join('|');
        QCOMPARE(texts, shown);
        // The route is not part of the compared texts, so it is checked on its own.
        if (leftoversPage)
            QCOMPARE(rows.front().route, QString("left:all"));
    }

    void treemapTilesOpenTheirAreas()
    {
        DiskTreemap treemap;
        // The tiles' rectangles depend on the widget's size, so it is set before the map is shown.
        treemap.resize(600, DiskTreemap::height);
        treemap.show(mapOf({}), 4000);
        QStringList ids;
        for (const auto& tile : treemap.tiles())
            ids << tile.id;
        // Areas go by size, but the free space stays last: its 4000 bytes are more than the 3000
        // of sonstiges.
        QCOMPARE(ids, (QStringList{"projekte", "sonstiges", "unsichtbar", "free"}));
        QCOMPARE(treemap.tiles()[2].title, QString("Unassigned"));
        QSignalSpy chosen(&treemap, &DiskTreemap::areaChosen);
        // The rectangles are in the same order as the tiles, so index 0 is projekte and index 3
        // the free space.
        const auto rects = treemap.tileRects();
        QCOMPARE(rects.size(), std::size_t(4));
        QTest::mouseClick(&treemap, Qt::LeftButton, {}, rects[0].center().toPoint());
        // The free space is no area, so this click must not send anything; the count of 1 below
        // stands for the first click alone.
        QTest::mouseClick(&treemap, Qt::LeftButton, {}, rects[3].center().toPoint());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), QString("disk:projekte"));
        // Tiles keep a gap and stay inside.
        for (const QRectF& rect : rects)
            QVERIFY(QRectF(0, 0, 600, DiskTreemap::height).contains(rect));
        // Grabbing makes the widget paint itself, so the painting code runs once without a window.
        QVERIFY(!treemap.grab().isNull());
    }

    void freeQueuePageListsJobsNewestFirst()
    {
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        FreeQueue& queue = fixture.store().slice<DevSpaceStore>().freeQueue();
        // Removals that wait for the test, so that one runs while the others wait.
        queue.setPerform([this](FreeWork) -> QCoro::Task<FreeState> {
            // Suspends the removal until the test emits released(), without blocking the event
            // loop. The job counts as running in the meantime.
            co_await qCoro(this, &DiskViewsTest::released);
            co_return FreeState::skipped("in use again");
        });
        FreeQueuePage page(fixture.store().slice<DevSpaceStore>(), disk);
        // The page is built while the queue is empty and kept, so all later checks also show that
        // it follows the queue by itself.
        QVERIFY(labelsOf(page).contains("nothing open"));
        QVERIFY(labelsOf(page).contains("Nothing freed yet."));
        QVERIFY(labelsOf(page).contains("0 B freed today in 0 jobs"));
        std::vector<FreeWork> works;
        // Each folder gets its own name, which keeps the three jobs apart; they are only named
        // here and not created.
        for (const char* name : {"first", "second", "third"})
            works.push_back(FreeWork::disk(DiskOffer::folderOffer(test::homeDir() + "/" + name, 2000, "sonstiges")));
        queue.enqueue(works);
        // The running job counts as open too: one running and two waiting make 3.
        QVERIFY(labelsOf(page).contains("running — 3 open"));
        QVERIFY(!labelsOf(page).contains("Nothing freed yet."));
        auto rows = page.findChildren<QWidget*>("freeJob");
        QCOMPARE(rows.size(), 3);
        // The newest job is on top, so row 0 is "third", which still waits and can be cancelled,
        // and row 2 is "first", which is under way and has no link to stop it.
        QCOMPARE(rows[0]->findChild<FreeChip*>()->text(), QString("waiting"));
        QVERIFY(rows[0]->findChild<LinkButton*>());
        QCOMPARE(rows[2]->findChild<FreeChip*>()->text(), QString("removing"));
        QVERIFY(!rows[2]->findChild<LinkButton*>());
        QVERIFY(labelsOf(*rows[0]).contains(works[2].title()));
        QVERIFY(labelsOf(*rows[0]).contains("2 KB"));
        rows[0]->findChild<LinkButton*>()->click();
        // The rows are looked up again after the change, so the test does not use pointers from
        // before it.
        rows = page.findChildren<QWidget*>("freeJob");
        QCOMPARE(rows[0]->findChild<FreeChip*>()->text(), QString("cancelled"));
        QVERIFY(labelsOf(page).contains("running — 2 open"));
        // Ends the first removal; the cancelled third never gets to run, so only the second is
        // left for the next signal.
        Q_EMIT released();
        QTRY_COMPARE(page.findChildren<QWidget*>("freeJob")[2]->findChild<FreeChip*>()->text(),
                     QString("skipped: in use again"));
        // Skipped and cancelled jobs free nothing today.
        QVERIFY(labelsOf(page).contains("0 B freed today in 0 jobs"));
        // Lets the second removal finish. Waiting until nothing is open also keeps a suspended
        // removal from outliving this test's fixture.
        Q_EMIT released();
        QTRY_VERIFY(queue.open().empty());
    }

    void pickerTicksAsksAndQueues()
    {
        test::StoreFixture fixture;
        DevSpaceStore& devSpace = fixture.store().attachOnce<DevSpaceStore>();
        FreeQueue& queue = devSpace.freeQueue();
        queue.setPerform([this](FreeWork) -> QCoro::Task<FreeState> {
            co_await qCoro(this, &DiskViewsTest::released);
            co_return FreeState::skipped("in use again");
        });
        // The last argument turns the preselection off, so the picker starts with nothing ticked.
        FreePicker picker(devSpace, fixture.store().desktop(), false);
        FreePick lines;
        const QString home = test::homeDir();
        lines.offers = {DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/a/target", "a", "", 3000,
                                        DevSpace::Tier::kannWeg, "projekte"),
                        DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/b/target", "b", "", 1000,
                                        DevSpace::Tier::kannWeg, "projekte")};
        // With lines but no ticks the summary stays hidden; it appears with the first tick.
        picker.setLines(lines);
        auto* summary = picker.findChild<QWidget*>("freePickerSummary");
        QVERIFY(summary->isHidden());
        // A line's key is "O:" followed by the offer's kind and path. The same text without "O:"
        // is the job's key in the queue.
        picker.toggle("O:buildFiles:" + home + "/b/target");
        QVERIFY(!summary->isHidden());
        QVERIFY(labelsOf(picker).contains("1 selected · 1 KB"));
        // One of the two lines is already ticked. Pressing the group completes it and does not
        // flip that line off.
        picker.pressGroup("Safe to Remove");
        QCOMPARE(picker.chosen().size(), 2);
        // Only asks: the confirmation carries the sum 3000 + 1000 as 4 KB, and nothing is queued
        // before its button is clicked.
        picker.askToFree();
        auto* confirmation = picker.findChild<Confirmation*>();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->confirmButton().text(), QString("Free Up 4 KB"));
        confirmation->confirmButton().click();
        QCOMPARE(queue.jobs().size(), std::size_t(2));
        // Ticks are dropped once their lines are queued, so a second confirmation cannot queue the
        // same lines again.
        QVERIFY(picker.chosen().isEmpty());
        // A line whose job waits or runs cannot be ticked.
        picker.toggle("O:buildFiles:" + home + "/a/target");
        QVERIFY(picker.chosen().isEmpty());
        // One removal at a time: each is let go once it runs.
        for (const char* name : {"/a/target", "/b/target"}) {
            const QString key = "buildFiles:" + home + name;
            // A Qt signal only reaches what is already connected, so the test waits until the job
            // runs before it emits. Emitted earlier, the signal would be lost and the job would
            // hang.
            QTRY_COMPARE(queue.state(key), std::optional(FreeState::running()));
            Q_EMIT released();
            QTRY_COMPARE(queue.state(key), std::optional(FreeState::skipped("in use again")));
        }
        // After a skipped job the folder is still there, so its line can be ticked again.
        picker.toggle("O:buildFiles:" + home + "/a/target");
        QCOMPARE(picker.chosen().size(), 1);
    }

    // A line is ticked by a click anywhere on it and unticked by the next, ticked by Space on the
    // current line, and never selected: the arrow keys move along the lines and tick nothing.
    void pickerLinesTickByClickAndSpaceAndNeverSelect()
    {
        test::StoreFixture fixture;
        DevSpaceStore& devSpace = fixture.store().attachOnce<DevSpaceStore>();
        FreePicker picker(devSpace, fixture.store().desktop(), false);
        const QString home = test::homeDir();
        FreePick lines;
        lines.offers = {DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/a/target", "a", "", 3000,
                                        DevSpace::Tier::kannWeg, "projekte"),
                        DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/b/target", "b", "", 1000,
                                        DevSpace::Tier::kannWeg, "projekte")};
        picker.setLines(lines);
        // Mouse positions come from the lines' drawn rectangles, so the picker needs a size and a
        // shown window.
        picker.resize(600, 500);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* list = picker.findChild<RowListView*>("freePickerLines");
        QVERIFY(list);
        const QString a = "O:buildFiles:" + home + "/a/target";
        const QString b = "O:buildFiles:" + home + "/b/target";
        // Finds the line by its route on each click and hits the middle of it, away from the tick
        // mark, as the whole line must react.
        const auto clickLine = [list](const QString& key) {
            const QModelIndex index = list->rows().indexOfRoute("pick:" + key);
            QVERIFY(index.isValid());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        };
        clickLine(a);
        QCOMPARE(picker.chosen(), QSet<QString>{a});
        // The second click on the same line takes the tick back.
        clickLine(a);
        QVERIFY(picker.chosen().isEmpty());
        clickLine(b);
        clickLine(a);
        QCOMPARE(picker.chosen(), (QSet<QString>{a, b}));
        // The ticks live in the picker and not in the view's selection, which must stay empty even
        // with two lines ticked.
        QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
        list->setFocus();
        // Sets the starting point for the keys by hand, so the test does not depend on which line
        // was clicked last.
        list->setCurrentIndex(list->rows().indexOfRoute("pick:" + a));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), list->rows().indexOfRoute("pick:" + b));
        // Moving down changes the current line only; both ticks are as before.
        QCOMPARE(picker.chosen(), (QSet<QString>{a, b}));
        // The current line is now b and it was ticked, so Space unticks it and leaves a.
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(picker.chosen(), QSet<QString>{a});
        QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    }

    // The summary bar stands on a rounded patch of the primary colour at 7 %: filled inside, with
    // its corners left clear.
    void pickerSummaryBarIsARoundedTintedPatch()
    {
        test::StoreFixture fixture;
        DevSpaceStore& devSpace = fixture.store().attachOnce<DevSpaceStore>();
        // Here the preselection is on: the single safe line gets ticked at once, which is what
        // makes the bar visible.
        FreePicker picker(devSpace, fixture.store().desktop(), true);
        FreePick lines;
        lines.offers = {DiskOffer::made(DiskOffer::Kind::buildFiles, test::homeDir() + "/a/target", "a", "", 3000,
                                        DevSpace::Tier::kannWeg, "projekte")};
        picker.setLines(lines);
        picker.resize(600, 400);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        auto* bar = picker.findChild<FreeSummaryBar*>("freePickerSummary");
        QVERIFY(bar && bar->isVisible());
        const QPixmap grabbed = bar->grab();
        // Drops the alpha channel, so that the pixels can be compared with opaque colours.
        const QImage drawn = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
        // The grabbed picture is in device pixels while the widget's height is in logical ones;
        // without this factor the sample would miss its place on a scaled screen.
        const qreal ratio = grabbed.devicePixelRatio();
        const QColor ground = bar->palette().color(QPalette::Window);
        // The fill is translucent, so the expected colour is the tint laid over the window colour.
        const QColor tint = Color::over(Color::primary(bar->palette(), FreeSummaryBar::fillOpacity), ground);
        // If tint and ground were equal, the two comparisons at the end could not tell a painted
        // bar from an unpainted one.
        QVERIFY(tint != ground);
        // Allows 3 steps per channel for rounding while blending.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
                && std::abs(a.blue() - b.blue()) <= 3;
        };
        // Four pixels from the left edge at half height is inside the patch and clear of its
        // rounded corners.
        const QColor inside = drawn.pixelColor((QPointF(4, bar->height() / 2.0) * ratio).toPoint());
        // The outermost pixel lies outside the rounding and must show the plain window colour.
        const QColor corner = drawn.pixelColor(0, 0);
        QVERIFY2(near(inside, tint), qPrintable(inside.name() + " inside, not " + tint.name()));
        QVERIFY2(near(corner, ground), qPrintable(corner.name() + " in the corner, not " + ground.name()));
    }

    // A picker that preselects ticks everything it may when its first lines come, and only then.
    void preselectionTicksTheFirstLinesOnce()
    {
        test::StoreFixture fixture;
        DevSpaceStore& devSpace = fixture.store().attachOnce<DevSpaceStore>();
        FreePicker picker(devSpace, fixture.store().desktop(), true);
        const QString home = test::homeDir();
        // An empty list must not use up the one preselection, or a picker opened before the offers
        // arrive would stay unticked.
        picker.setLines({});
        QVERIFY(picker.chosen().isEmpty());
        FreePick lines;
        lines.offers = {DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/a/target", "a", "", 3000,
                                        DevSpace::Tier::kannWeg, "projekte"),
                        DiskOffer::made(DiskOffer::Kind::tempFolder, home + "/tmp/x", "x", "", 1000,
                                        DevSpace::Tier::wahrscheinlich, "system")};
        // The second line has a process in its folder and belongs to the probable tier; it must
        // stay out of the expected set.
        lines.offers[1].blocked = "sleep is running in it";
        picker.setLines(lines);
        QCOMPARE(picker.chosen(), QSet<QString>{"O:buildFiles:" + home + "/a/target"});
        lines.offers.push_back(DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/b/target", "b", "", 500,
                                               DevSpace::Tier::kannWeg, "projekte"));
        // The first line keeps its tick and the new one, though just as safe, gets none: later
        // lines do not change what the user sees as chosen.
        picker.setLines(lines);
        QCOMPARE(picker.chosen().size(), 1);
        // The work to be queued is made from the ticked lines alone, so its number matches.
        QCOMPARE(picker.works().size(), std::size_t(1));
    }

    // The recommended package says how much of it is ticked: "Everything is ticked" only while
    // every line that may be ticked is.
    void thePackageSaysWhatOfItIsTicked()
    {
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        const QString home = test::homeDir();
        // The offers are set before the page is built, so its picker has its first lines, and so
        // its preselection, right away.
        disk.devSpace().setDiskOffers({DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/a/target", "a", "", 3000,
                                                       DevSpace::Tier::kannWeg, "projekte"),
                                       DiskOffer::made(DiskOffer::Kind::buildFiles, home + "/b/target", "b", "", 2000,
                                                       DevSpace::Tier::kannWeg, "projekte")});
        AdvicePage page(fixture.store(), disk);
        auto* picker = page.findChild<FreePicker*>();
        QVERIFY(picker);
        // Finds the sentence by the words all its versions share. If there is none, it returns the
        // page's texts, so the failure message shows what was there.
        const auto package = [&page] {
            const QStringList texts = labelsOf(page);
            const auto said = std::find_if(texts.begin(), texts.end(),
                                           [](const QString& text) { return text.contains(" ticked. "); });
            return said == texts.end() ? QString("no word of the ticks in: " + texts.join('|')) : *said;
        };
        QVERIFY2(package().startsWith("Everything is ticked."), qPrintable(package()));
        picker->toggle("O:buildFiles:" + home + "/b/target");
        QVERIFY2(package().startsWith("1 of 2 are ticked."), qPrintable(package()));
        picker->toggle("O:buildFiles:" + home + "/a/target");
        QVERIFY2(package().startsWith("Nothing is ticked."), qPrintable(package()));
        // Ticked again in the reverse order: the wording goes by the number of ticks and not by
        // how they came about.
        picker->toggle("O:buildFiles:" + home + "/a/target");
        picker->toggle("O:buildFiles:" + home + "/b/target");
        QVERIFY2(package().startsWith("Everything is ticked."), qPrintable(package()));
    }

    // The package's words with nothing listed, and the words' table.
    void thePackageWords_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("measuring");
        QTest::addColumn<QString>("opening");
        QTest::newRow("all") << 3 << 3 << false << "Everything is ticked. Untick what should stay, then choose";
        QTest::newRow("one of two") << 1 << 2 << false << "1 of 2 are ticked.";
        // Measuring is on here but changes nothing: as soon as there are lines, their ticks are
        // what is said.
        QTest::newRow("two of three") << 2 << 3 << true << "2 of 3 are ticked.";
        QTest::newRow("none") << 0 << 2 << false << "Nothing is ticked. Tick what should go, then choose";
        // Without lines the ticks mean nothing, so 0 of 0 must read neither as everything nor as
        // nothing ticked. Whether a measurement runs decides between this text and "Measuring …".
        QTest::newRow("nothing listed") << 0 << 0 << false
                                        << "Everything you could safely do without is already free — or not "
                                           "measured yet.";
        QTest::newRow("nothing listed yet") << 0 << 0 << true << "Measuring …";
    }
    void thePackageWords()
    {
        QFETCH(int, ticked);
        QFETCH(int, lines);
        QFETCH(bool, measuring);
        QFETCH(QString, opening);
        const QString said = FreePageText::packageText(std::size_t(ticked), std::size_t(lines), measuring);
        // Only the opening is compared, which leaves the rest of the sentence free to change.
        QVERIFY2(said.startsWith(opening), qPrintable(said));
    }

    // The offers come before the developer space after a start: with them alone a tier tells a
    // part of itself, so every line says it is unmeasured until the developer space is measured.
    void volumeTierLinesLinkToTheirPages()
    {
        // Clears a cache that another test may have written, so that the tiers hold nothing but
        // the one offer set below.
        QDir(test::homeDir() + "/.npm").removeRecursively();
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        // The 5000 bytes would read as 5 KB in the probable tier, which is exactly what must not
        // show before the developer space is measured.
        disk.devSpace().setDiskOffers(
            {DiskOffer::made(DiskOffer::Kind::nodeVersion, test::homeDir() + "/v18", "Node v18", "", 5000,
                             DevSpace::Tier::wahrscheinlich, "werkzeuge")});
        VolumePage page(fixture.store(), disk, "Data");
        const auto lines = page.findChildren<TierLine*>("tierLine");
        QCOMPARE(lines.size(), 3);
        for (TierLine* line : lines) {
            const QStringList labels = labelsOf(*line);
            QVERIFY2(labels.contains("unmeasured") && !labels.contains("0 B") && !labels.contains("5 KB"),
                     qPrintable(labels.join('|')));
            // A line without a figure offers no way to its page.
            QVERIFY(!line->view().isVisibleTo(line));
        }
        // The same page is kept, so the checks below show that its lines update when the report
        // arrives.
        fixture.await(disk.devSpace().scanDevSpace());
        QVERIFY(disk.devSpace().devSpaceReport());
        QVERIFY(labelsOf(*lines[0]).contains("Safe to Remove"));
        QVERIFY(labelsOf(*lines[0]).contains("0 B"));
        // A measured tier of 0 B says so, but still has no link, as its page would be empty.
        QVERIFY(!lines[0]->view().isVisibleTo(lines[0]));
        // The line's description ends with what the tier consists of, here the single Node version
        // from the offer.
        QVERIFY(labelsOf(*lines[1]).contains(
            "belongs to active projects but unused for 30 days — test devices after 3 days: 1 Node version"));
        QVERIFY(labelsOf(*lines[1]).contains("5 KB"));
        QVERIFY(lines[1]->view().isVisibleTo(lines[1]));
        lines[1]->view().click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional<QString>("tier:wahrscheinlich"));
        QVERIFY(!lines[2]->view().isVisibleTo(lines[2]));
    }

    // After a start nothing of the developer space, the leftovers or the offers is measured yet:
    // the tier lines say so, never "0 B", and lead nowhere.
    void volumeTierLinesBeforeAnyMeasurementSayNotMeasured()
    {
        // Unlike the test before, not even an offer is known here, so the lines must not depend on
        // one to tell unmeasured from empty.
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        VolumePage page(fixture.store(), disk, "Data");
        const auto lines = page.findChildren<TierLine*>("tierLine");
        QCOMPARE(lines.size(), 3);
        for (TierLine* line : lines) {
            const QStringList labels = labelsOf(*line);
            QVERIFY2(labels.contains("unmeasured"), qPrintable(labels.join('|')));
            QVERIFY2(!labels.contains("0 B"), qPrintable(labels.join('|')));
            QVERIFY(!line->view().isVisibleTo(line));
        }
    }

    // The removal queue is reached from the storage section's queue row and the volume page's
    // "Free up" block, and a skipped job's reason shows there.
    void theQueueShowsOnTheStoragePages()
    {
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        VolumePage page(fixture.store(), disk, "Data");
        // The queue row's texts, and whether its mark shows work under way.
        std::vector<bool> turning;
        // Gives nothing while the section has no queue row. Each time there is one, it also notes
        // whether its mark is busy, so `turning` grows with every row found.
        const auto queueRow = [&disk, &turning]() -> std::optional<std::pair<QString, QString>> {
            for (const ListRow& row : StorageSection::rowsOf(disk, true, QDateTime::currentDateTimeUtc()))
                if (row.key == "free:queue") {
                    turning.push_back(row.mark && row.mark->isBusy());
                    return std::pair(row.title, row.subtitle);
                }
            return std::nullopt;
        };
        // Goes by the link's text, as the page holds several links.
        const auto allJobs = [&page]() -> LinkButton* {
            for (LinkButton* button : page.findChildren<LinkButton*>())
                if (button->text() == "All Jobs")
                    return button;
            return nullptr;
        };
        // Before any job the section has no queue row at all, while the volume page explains how
        // to fill the queue.
        QCOMPARE(queueRow(), std::nullopt);
        QVERIFY(labelsOf(page).contains("Nothing in the queue yet — tick items in an area and choose “Free Up…”."));
        QVERIFY(labelsOf(page).contains("Freed today: 0 B in 0 jobs"));
        QVERIFY(!allJobs());

        // Leftovers of projects no longer parked: both wait, then both are skipped.
        std::vector<std::optional<std::pair<QString, QString>>> seen;
        // Jobs may come and go between two looks from outside, so the row is recorded at every
        // change the queue reports.
        connect(&disk.devSpace().freeQueue(), &FreeQueue::jobsChanged, this, [&] { seen.push_back(queueRow()); });
        const QString web = test::homeDir() + "/code/web";
        const QString shop = test::homeDir() + "/code/shop";
        // The store knows neither project as parked, so both jobs end as skipped with "active
        // again" and nothing is removed.
        disk.devSpace().enqueue({FreeWork::leftovers({web, "web", "Park", 10, {{web + "/node_modules", 1}}}),
                                 FreeWork::leftovers({shop, "shop", "Park", 10, {{shop + "/target", 1}}})});
        // The jobs are worked off in the event loop, so the test waits until none is open.
        QTRY_VERIFY(disk.devSpace().freeQueue().open().empty());
        QVERIFY(!seen.empty());
        // The first change already shows both jobs as open: they were queued together and not
        // announced one by one.
        QCOMPARE(seen.front(), std::optional(std::pair(QString("Freeing Up"), QString("0 B freed today · 2 open"))));
        QVERIFY(!turning.empty() && turning.front());
        QCOMPARE(queueRow(), std::nullopt); // skipped only: nothing open, nothing freed
        QVERIFY(labelsOf(page).contains("skipped: active again"));
        // Skipped jobs still count as history, so the hint for an empty queue must be gone.
        QVERIFY(!labelsOf(page).contains("Nothing in the queue yet — tick items in an area and choose “Free Up…”."));
        QVERIFY(allJobs());
        allJobs()->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional<QString>("free:queue"));
    }

    // The volume page names the build leftovers the last check found, and leads to their page.
    void theVolumePageShowsTheLeftovers()
    {
        const test::ScopedVariable tools("TAVRIN_TOOL_PATH", "/usr/bin:/bin");
        test::StoreFixture fixture;
        test::GitRepo repo;
        // The package folder has to be ignored by git to count as a leftover, so the ignore rule
        // is committed first.
        repo.commit(".gitignore", "node_modules/\n", "ignore the packages");
        test::fill(repo.file("node_modules/pkg"), 1200); // above the smallest leftover listed
        // Starts from a ready-made project with the Park verdict and points it to the repository
        // just created, since only dormant projects are looked at.
        FolderCache parked = test::absentProject("parked", PortfolioDecision::Verdict::Park);
        parked.path = repo.path();
        fixture.store().setCachedFolders(std::vector<FolderCache>{parked});
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        VolumePage page(fixture.store(), disk, "Data");
        // The volume check also measures the leftovers, and the page that already exists has to
        // pick them up.
        fixture.await(disk.volumeWatch().check(true));
        const qint64 leftover = disk.devSpace().diskReport().reclaimable();
        // Checked from below only, as the folder may take more room on disk than the 1200 KiB
        // written into it.
        QVERIFY(leftover >= 1200 * 1024);
        // The size in the text is taken from the report, so the test holds whatever the file
        // system adds.
        QVERIFY2(labelsOf(page).contains("Build Leftovers of Dormant Projects: " + diskText::bytes(leftover)
                                         + " · 1 project · safe to remove"),
                 qPrintable(labelsOf(page).join(" | ")));
        LinkButton* view = nullptr;
        // The tier lines have links with the same text, so links that sit in one of them, and
        // hidden ones, are passed over to find the leftovers' own.
        for (LinkButton* button : page.findChildren<LinkButton*>())
            if (button->text() == "View ›" && button->isVisibleTo(&page)
                && !button->parentWidget()->inherits("tavrin::TierLine"))
                view = button;
        QVERIFY(view);
        view->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional<QString>("left:all"));
    }

    // However narrow the window, a folder's size shows whole beside its name in the area's tree.
    void theFolderTreeShowsSizesWholeWhenNarrow()
    {
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        DiskAreaPage page(fixture.store(), disk, DiskArea::projekte);
        // The tree as the page set it up, on its own at the width the window's smallest size
        // leaves it (the page's other parts hold this test page wider).
        const std::unique_ptr<QTreeView> tree(page.findChild<QTreeView*>("folderTree"));
        QVERIFY(tree);
        // Without its parent the tree becomes a window of its own and is no longer deleted by the
        // page, so the pointer above is its only owner. It is destroyed before the page, which is
        // declared earlier.
        tree->setParent(nullptr);
        tree->resize(340, 320);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree.get()));
        const QHeaderView* header = tree->header();
        // Left edge plus width gives the right edge of the size column in viewport coordinates.
        // Beyond the viewport's width, the figures would be cut off.
        const int sizeEnd = header->sectionViewportPosition(FolderTreeModel::SizeColumn)
            + header->sectionSize(FolderTreeModel::SizeColumn);
        QVERIFY2(sizeEnd <= tree->viewport()->width(),
                 qPrintable(QString("%1 > %2").arg(sizeEnd).arg(tree->viewport()->width())));
        // Rules out the easy way of fitting the sizes in by squeezing the names to nothing.
        QVERIFY(header->sectionSize(FolderTreeModel::NameColumn) > 0);
    }

    // A page that leaves out what is under its size floor says so.
    void pagesWithAFloorSaySo_data()
    {
        // The first column tells the test which page to build. The "area:" prefix belongs to this
        // table and is cut off again below.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("floor");
        QTest::newRow("build leftovers")
            << "left:all"
            << "Only projects of 50 MB and more are looked at, and only leftovers of 1 MB and more are listed.";
        QTest::newRow("package caches") << "dev:cache"
                                        << "Only items of 50 MB and more are listed.";
        QTest::newRow("apps") << "area:programme"
                              << "Only apps of 200 MB and more are offered for removal.";
        QTest::newRow("projects") << "area:projekte"
                                  << "A project's build files are offered for removal from 50 MB on.";
        QTest::newRow("agents") << "area:agenten"
                                << "An agent's session logs older than 30 days are offered for removal from 50 MB on.";
    }
    void pagesWithAFloorSaySo()
    {
        QFETCH(QString, page);
        QFETCH(QString, floor);
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        std::unique_ptr<QWidget> shown;
        // The pages are built directly and not through the registry; the two pick pages differ
        // only in their last argument.
        if (page == "left:all")
            shown = std::make_unique<FreePickPage>(fixture.store(), disk, FreePickPage::Leftovers{});
        else if (page == "dev:cache")
            shown = std::make_unique<FreePickPage>(fixture.store(), disk, DevSpace::Kind::cache);
        else
            shown = std::make_unique<DiskAreaPage>(fixture.store(), disk,
                                                   diskArea::fromString(page.section(':', 1)).value());
        const QStringList labels = labelsOf(*shown);
        // Looks for the floor as part of a label, as a page may have more to say in the same text.
        QVERIFY2(
            std::any_of(labels.begin(), labels.end(), [&floor](const QString& text) { return text.contains(floor); }),
            qPrintable(labels.join(" | ")));
    }

    void stackedBarSegments_data()
    {
        // The shares are those of the rows, then of the rest that no row explains, then a last one
        // for the free space, which is 0 in each case: it has a legend entry but takes no part of
        // the filled bar.
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<std::vector<qint64>>("rows");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<std::vector<double>>("shares");
        // 1000 in all less 400 free leaves 600 used; the row explains 300, so the other 300 go to
        // "Other". The row of 0 bytes appears in neither legend nor shares.
        QTest::newRow("a row of nothing has no segment")
            << qint64(400) << qint64(1000) << std::vector<qint64>{300, 0}
            << QStringList{"Caches 300 bytes", "Other (not known to Tavrin) 300 bytes", "free 400 bytes"}
            << std::vector<double>{0.3, 0.3, 0};
        // Only 100 bytes are used but the row claims 300. The rest is held at 0 and does not
        // become -200.
        QTest::newRow("rows beyond the used space")
            << qint64(900) << qint64(1000) << std::vector<qint64>{300}
            << QStringList{"Caches 300 bytes", "Other (not known to Tavrin) 0 B", "free 900 bytes"}
            << std::vector<double>{0.3, 0, 0};
        // Without rows the whole used space is "Other", with a share of 1.
        QTest::newRow("nothing free") << qint64(0) << qint64(1000) << std::vector<qint64>{}
                                      << QStringList{"Other (not known to Tavrin) 1 KB", "free 0 B"}
                                      << std::vector<double>{1, 0};
        // A total of 0 must not be divided by: 5 bytes give a share of 5, as if the volume had one
        // byte.
        QTest::newRow("a volume of no size")
            << qint64(0) << qint64(0) << std::vector<qint64>{5}
            << QStringList{"Caches 5 bytes", "Other (not known to Tavrin) 0 B", "free 0 B"}
            << std::vector<double>{5, 0, 0};
    }
    void stackedBarSegments()
    {
        QFETCH(qint64, free);
        QFETCH(qint64, total);
        QFETCH(std::vector<qint64>, rows);
        QFETCH(QStringList, legend);
        QFETCH(std::vector<double>, shares);
        std::vector<StorageArea> areas;
        // All rows use the same name, because only their sizes matter for the segments.
        for (const qint64 bytes : rows)
            areas.push_back({"dev:cache", "Package Caches", "Caches", bytes, StorageArea::Hue::cyan, ""});
        StackedBar bar;
        bar.setVolume({"Data", free, total}, areas);
        QCOMPARE(bar.legend(), legend);
        std::vector<double> found;
        // The shares come from the static calculation, so they can be checked without painting the
        // bar.
        for (const StackedBar::Segment& segment : StackedBar::segmentsOf({"Data", free, total}, areas))
            found.push_back(segment.share);
        QCOMPARE(found, shares);
    }

    void areaRows()
    {
        const DiskMapReport map = mapOf({});
        // Without offers a row's subtitle is nothing but the area's own line.
        const auto rows = DiskAreaList::rowsOf(&map, {});
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].route, QString("disk:projekte"));
        QCOMPARE(rows[0].trailing, QString("9 KB"));
        QCOMPARE(rows[0].subtitle, diskText::areaLine(DiskArea::projekte, true));
        QCOMPARE(rows[2].title, QString("Unassigned"));
        // The unassigned part is marked as an estimate with ≈, unlike the measured areas.
        QCOMPARE(rows[2].trailing, QString("≈ 500 bytes"));
        // Without a map there are no rows, even if offers are known: offers alone do not make an
        // area.
        QVERIFY(DiskAreaList::rowsOf(nullptr, areaOffers()).empty());
    }

    // Each area row, the area page and the storage section show what the offers could free.
    void areaRowsShowWhatTheirOffersFree()
    {
        const DiskMapReport map = mapOf({});
        const auto rows = DiskAreaList::rowsOf(&map, areaOffers());
        QCOMPARE(rows.size(), std::size_t(3));
        // The safe part is 2'000'000 + 500'000 = 2.5 MB. The probable offer is only counted as one
        // item, and the 9 MB in use are not mentioned. All of this comes before the area's own
        // line.
        QCOMPARE(rows[0].subtitle,
                 "1 unused for a long time · 2.5 MB safe to remove · " + diskText::areaLine(DiskArea::projekte, true));
        QCOMPARE(rows[1].route, QString("disk:sonstiges"));
        QCOMPARE(rows[1].subtitle, "400 KB safe to remove · " + diskText::areaLine(DiskArea::sonstiges, true));
        // No offer names this area, so its line stays as it is, without a "0 B".
        QCOMPARE(rows[2].subtitle, diskText::areaLine(DiskArea::unsichtbar, true));
    }
    void areaPageShowsWhatItsOffersFree()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        DiskStore& disk = fixture.store().slice<DiskStore>();
        // Saved first and then loaded, which gives the area its 9 KB without a measurement.
        diskMapCache::save(mapOf({}), false);
        fixture.await(disk.loadCachedMaps());
        std::unique_ptr<QWidget> page(registry.pages().make(RouteKind::DiskArea, "projekte"));
        const QString plain = "9 KB · " + diskText::areaLine(DiskArea::projekte, true);
        QVERIFY2(labelsOf(*page).contains(plain), qPrintable(labelsOf(*page).join('|')));
        // The offers change while the page is open; it has to take them up itself. Here the safe
        // part is added at the end, unlike in the area rows.
        disk.devSpace().setDiskOffers(areaOffers());
        QVERIFY2(labelsOf(*page).contains(plain + " · 2.5 MB safe to remove"), qPrintable(labelsOf(*page).join('|')));
    }
    void storageSectionShowsTheTierTotalsAndTheAdvice()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerDiskViews(registry, registry.attachSlice<DevSpaceStore>());
        DiskStore& disk = fixture.store().slice<DiskStore>();
        disk.volumeWatch().setVolumeSource([](const QStringList&) {
            return std::vector<DiskVolume>{{"Data", "/", 5'000'000'000, 1'000'000'000'000}};
        });
        fixture.await(disk.volumeWatch().check(true));
        // The offers are set without any developer space report, and the section still sums them
        // up.
        disk.devSpace().setDiskOffers(areaOffers());
        const auto rows = StorageSection::rowsOf(disk, true, QDateTime::currentDateTimeUtc());
        QCOMPARE(rows[0].key, QString("vol:Data"));
        // Sums run over all areas: 2'000'000 + 500'000 + 400'000 give 2.9 MB safe, and the one
        // probable offer gives 700 KB.
        QCOMPARE(rows[0].subtitle, QString("5 GB free of 1 TB · 2.9 MB safe to remove · 700 KB probably unneeded"));
        QCOMPARE(rows[1].key, QString("advice"));
        // The advice counts the three safe offers only, so its size equals the safe part of the
        // volume's row.
        QCOMPARE(rows[1].title, QString("Recommended: Free Up 2.9 MB"));
        QCOMPARE(rows[1].subtitle, QString("3 items, only dormant things and what comes back"));
    }

    void folderTreeMeasuresAFolderWhenOpened()
    {
        const QString notes = test::homeDir() + "/notes";
        // Makes 30 folders from 4 to 33 KiB. That is more than the tree lists per folder, and the
        // different sizes give a clear order with part29 on top.
        for (int i = 0; i < 30; ++i)
            test::fill(notes + "/part" + QString::number(i), 4 + i);
        // Three kinds of entries: a folder in the home, a name that is no real path, and a folder
        // outside the home. They show what may be opened and what may be trashed.
        diskMapCache::save(mapOf({{notes, 600 * 1024}, {"swap:vm", 10}, {"/usr", 5}}), false);
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.loadCachedMaps());
        DiskAreaPage page(fixture.store(), disk, DiskArea::sonstiges);
        FolderTreeModel& model = page.folders();
        QCOMPARE(model.rowCount(), 3);
        const QModelIndex folder = model.index(0, 0);
        QCOMPARE(folder.data().toString(), QString("~/notes"));
        // The folder claims to have children before anything is measured, as otherwise the view
        // would give no way to open it.
        QVERIFY(model.hasChildren(folder));
        QVERIFY(!model.hasChildren(model.index(1, 0))); // a pseudo-path
        QCOMPARE(model.index(1, 0).data().toString(), QString("Swap files"));
        QVERIFY(model.index(0, 0).data(FolderTreeModel::MayTrashRole).toBool());
        QVERIFY(!model.index(2, 0).data(FolderTreeModel::MayTrashRole).toBool()); // outside home
        QVERIFY(model.canFetchMore(folder));
        model.fetchMore(folder);
        // Already false while the measurement runs, so that a view asking again does not start a
        // second one.
        QVERIFY(!model.canFetchMore(folder));
        // Until the sizes arrive a single row holds the place and says that work is going on.
        QCOMPARE(model.rowCount(folder), 1);
        QCOMPARE(model.index(0, 0, folder).data().toString(), QString("measuring …"));
        QTRY_COMPARE(model.rowCount(folder), FolderTreeModel::maxChildren);
        QCOMPARE(model.index(0, 0, folder).data().toString(), QString("part29")); // largest first
        QCOMPARE(model.index(0, 0, folder).data(FolderTreeModel::PathRole).toString(), notes + "/part29");
        // A second look measures nothing again.
        QVERIFY(!model.canFetchMore(folder));
    }

    void folderTreeStopsFourLevelsDown()
    {
        const QString deep = test::homeDir() + "/deep";
        // Five levels are created, one more than the tree may open, so the last folder really has
        // something in it.
        test::fill(deep + "/a/b/c/d/e", 4);
        diskMapCache::save(mapOf({{deep, 8192}}), false);
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        fixture.await(disk.loadCachedMaps());
        DiskAreaPage page(fixture.store(), disk, DiskArea::sonstiges);
        FolderTreeModel& model = page.folders();
        QModelIndex at = model.index(0, 0);
        // Each round goes one level deeper: from deep to a, then b, c and d.
        for (int depth = 1; depth <= 4; ++depth) {
            model.fetchMore(at);
            // The placeholder is also exactly one row, so the count alone would be met too early;
            // its text must be gone as well.
            QTRY_VERIFY(model.rowCount(at) == 1 && model.index(0, 0, at).data().toString() != "measuring …");
            at = model.index(0, 0, at);
        }
        QCOMPARE(at.data(FolderTreeModel::PathRole).toString(), deep + "/a/b/c/d");
        // Folder d does contain e, so this is the depth limit at work and not an empty folder.
        QVERIFY(!model.hasChildren(at));
        QVERIFY(!model.canFetchMore(at));
    }

    void progressCardFollowsTheMeasurement()
    {
        // The saved map supplies the duration of the last measurement that the card refers to.
        diskMapCache::save(mapOf({}), false);
        // Declared before the fixture, so it is destroyed after the store whose measurement waits
        // in it.
        HeldMeasure held;
        test::StoreFixture fixture;
        DiskStore& disk = fixture.store().attachOnce<DiskStore>(fixture.store().attachOnce<DevSpaceStore>());
        // Has to be replaced before the measurement starts, or the real one would run over the
        // home folder.
        disk.setMapMeasure(held.measure());
        fixture.await(disk.loadCachedMaps());
        disk.measureDiskMap();
        // The step is reported some time after the start. The card is only built once there is
        // one, and must show it from the beginning.
        QTRY_VERIFY(disk.diskMapStep());
        DiskMapProgressCard card(disk);
        QVERIFY(card.timeText().endsWith(" · last time 1 min 40 s"));
        QCOMPARE(card.bar().maximum(), 1000);
        // However long it takes, a measurement that still runs must not look finished, so the bar
        // stays below 950 of 1000.
        QVERIFY(card.bar().value() < 950);
        // The circle marks the step under way and the tick a finished one.
        QVERIFY(card.stepLine().startsWith("◌ Home folder"));
        // Lets the first step end; the card must follow the change without being told by the test.
        held.goOn();
        QTRY_VERIFY_WITH_TIMEOUT(card.stepLine().startsWith("✓ Home folder  ◌ System folders"), 10000);
        held.goOn();
        // The second step is free now. Waiting for the end makes sure that no measurement is still
        // under way when the store goes.
        QTRY_VERIFY_WITH_TIMEOUT(!disk.diskMapMeasuring(), 20000);
    }
};

// Registers the class with the shared test runner; the moc file below must follow the class, as it
// is defined in a .cpp.
TAVRIN_TEST(DiskViewsTest)

#include "DiskViewsTest.moc"
