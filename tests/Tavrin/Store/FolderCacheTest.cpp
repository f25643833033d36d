/*
 * Checks what a FolderCache row derives from its optional record (icon, tier, scores, retire
 * suggestion, stamp of a scan stage), and how rows are read from disk, matched to watch folders
 * and looked up by path in a StampTable. Most tests are pairs: Qt Test runs the slot once for each
 * row that its "_data" partner put in the table. Optional values cross the tables as sentinels, a
 * negative number, an empty string or "-", and the test body turns them back into absent values.
 * Rows are mostly built in memory by the helpers below; readingARecordFile works on real files.
 */
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/StampTable.h"
#include "Tavrin/Store/WatchFolderMatch.h"
#include "common/Json.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Each call makes a new id, while name and default path stay the same, so rows built this way are
// duplicates by path but not by id. The stamp table test depends on that.
FolderCache rowWith(std::optional<WibbeltData> data, const QString& path = QStringLiteral("/p/a"))
{
    return FolderCache{QUuid::createUuid(), QStringLiteral("a"), path, std::move(data), true};
}

// Passing nullopt gives a record without a score, which is a different case from a row without a
// record. All other fields keep their defaults.
WibbeltData scored(std::optional<qint64> gem)
{
    WibbeltData data;
    data.scoring.overallGemScore = gem;
    return data;
}

// The switch is set after creation because create() is given the path alone.
WatchFolder folder(const QString& path, bool enabled)
{
    WatchFolder made = WatchFolder::create(path);
    made.enabled = enabled;
    return made;
}

} // namespace

class FolderCacheTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows sit on both sides of each threshold: 80, 60 and 40 are the lowest scores of their
    // icons, and 79, 59 and 39 already get the next one down. A missing score shares the plain
    // folder with everything below 40.
    void gemIcon_data()
    {
        // The cell type must match the column type exactly, here and in QFETCH, hence the qint64
        // casts in the rows: a plain int would trip Qt Test's type check at run time.
        QTest::addColumn<qint64>("gem"); // negative: no score
        QTest::addColumn<QString>("icon");
        QTest::newRow("80") << qint64(80) << QStringLiteral("sparkles");
        QTest::newRow("79") << qint64(79) << QStringLiteral("star.fill");
        QTest::newRow("60") << qint64(60) << QStringLiteral("star.fill");
        QTest::newRow("59") << qint64(59) << QStringLiteral("star");
        QTest::newRow("40") << qint64(40) << QStringLiteral("star");
        QTest::newRow("39") << qint64(39) << QStringLiteral("folder");
        QTest::newRow("none") << qint64(-1) << QStringLiteral("folder");
    }
    void gemIcon()
    {
        QFETCH(qint64, gem);
        QFETCH(QString, icon);
        QCOMPARE(rowWith(scored(gem < 0 ? std::nullopt : std::optional(gem))).gemIcon(), icon);
    }

    // The tiers travel as int on both sides of the comparison, so the enum needs no metatype for
    // the table.
    void tier_data()
    {
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<qint64>("gem"); // negative: none
        QTest::addColumn<qint64>("reportGem"); // negative: none
        QTest::addColumn<int>("roadmapItems"); // negative: no report lists at all
        QTest::addColumn<int>("tier");
        QTest::newRow("no record") << false << qint64(-1) << qint64(-1) << -1 << int(Tier::Discovered);
        QTest::newRow("record without score") << true << qint64(-1) << qint64(-1) << -1 << int(Tier::Discovered);
        QTest::newRow("score") << true << qint64(70) << qint64(-1) << -1 << int(Tier::Triaged);
        // A score of 70 found only in the report is enough for Triaged, and lists that are present
        // but empty do not lift the row to Deep.
        QTest::newRow("report score, empty lists") << true << qint64(-1) << qint64(70) << 0 << int(Tier::Triaged);
        // One roadmap item reaches Deep by itself, with no score in the record or the report.
        QTest::newRow("one roadmap item, no score") << true << qint64(-1) << qint64(-1) << 1 << int(Tier::Deep);
    }
    void tier()
    {
        QFETCH(bool, hasRecord);
        QFETCH(qint64, gem);
        QFETCH(qint64, reportGem);
        QFETCH(int, roadmapItems);
        QFETCH(int, tier);
        std::optional<WibbeltData> data;
        // Without a record the optional stays empty and the other columns have no effect.
        if (hasRecord) {
            data = scored(gem < 0 ? std::nullopt : std::optional(gem));
            // The report is created only when a column asks for it, so the "score" row covers a
            // record that has no report at all.
            if (reportGem >= 0 || roadmapItems >= 0) {
                data->report = ReEntryReport{};
                if (reportGem >= 0)
                    data->report->overallGemScore = reportGem;
                // Zero and negative differ here: 0 makes the lists present with nothing in them,
                // -1 leaves them absent.
                if (roadmapItems >= 0) {
                    data->report->threads.emplace();
                    data->report->architecture.emplace();
                    data->report->roadmap = std::vector<RoadmapItem>(size_t(roadmapItems));
                }
            }
        }
        QCOMPARE(int(rowWith(data).tier()), tier);
    }

    // The record's own scoring comes first and the report fills the gaps, field by field: the gem
    // score exists only in the report, so 55 is used, while impact exists in both and 90 wins over
    // 70. Without a record there is no score.
    void scoresFallBackOnTheReport()
    {
        WibbeltData data = scored(std::nullopt);
        data.report = ReEntryReport{};
        data.report->overallGemScore = 55;
        data.report->impact = 70;
        data.scoring.impact = 90;
        const FolderCache row = rowWith(data);
        QCOMPARE(row.gemScore(), std::optional<qint64>(55));
        QCOMPARE(row.impact(), std::optional<qint64>(90));
        QCOMPARE(rowWith(std::nullopt).gemScore(), std::nullopt);
    }

    // The first three rows pin both limits: 29 with 121 days is suggested, but 120 days or a gem
    // score of 30 is not. A missing score does not count as a low one. The last two rows pass both
    // limits with 10 and 300, so only their flag holds the suggestion back.
    void retireSuggestion_data()
    {
        QTest::addColumn<qint64>("gem"); // negative: no score
        QTest::addColumn<qint64>("staleDays");
        QTest::addColumn<bool>("retired");
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<bool>("suggested");
        QTest::newRow("120 days") << qint64(29) << qint64(120) << false << false << false;
        QTest::newRow("121 days") << qint64(29) << qint64(121) << false << false << true;
        QTest::newRow("gem 30") << qint64(30) << qint64(121) << false << false << false;
        QTest::newRow("no gem") << qint64(-1) << qint64(300) << false << false << false;
        QTest::newRow("retired") << qint64(10) << qint64(300) << true << false << false;
        QTest::newRow("frozen") << qint64(10) << qint64(300) << false << true << false;
    }
    void retireSuggestion()
    {
        QFETCH(qint64, gem);
        QFETCH(qint64, staleDays);
        QFETCH(bool, retired);
        QFETCH(bool, frozen);
        QFETCH(bool, suggested);
        WibbeltData data = scored(gem < 0 ? std::nullopt : std::optional(gem));
        data.git.staleDays = staleDays;
        data.retired = retired;
        data.frozen = frozen;
        QCOMPARE(rowWith(data).retireSuggested(), suggested);
    }

    // A stamp counts only when the record also holds what its stage produces. The stage's own
    // stamp goes before the legacy scan time, as the row with both yields "S". The legacy time
    // stands in for the fast and capability stages, but not for demand.
    void storedStamps_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("stamped"); // the stage has its own stamp "S"
        QTest::addColumn<bool>("legacy"); // the record has a last scan time "L"
        QTest::addColumn<bool>("result"); // the stage's result is in the record
        QTest::addColumn<QString>("at"); // empty: no stamp
        QTest::newRow("git stamp of a repository")
            << int(ScanTier::Git) << true << false << true << QStringLiteral("S");
        QTest::newRow("git stamp without a repository") << int(ScanTier::Git) << true << false << false << QString();
        QTest::newRow("fast stamp without a score") << int(ScanTier::Fast) << true << false << false << QString();
        QTest::newRow("fast stamp with a score") << int(ScanTier::Fast) << true << true << true << QStringLiteral("S");
        QTest::newRow("legacy scan time stands in")
            << int(ScanTier::Fast) << false << true << true << QStringLiteral("L");
        QTest::newRow("no legacy stamp for demand") << int(ScanTier::Demand) << false << true << true << QString();
        QTest::newRow("demand stamp with a verdict")
            << int(ScanTier::Demand) << true << false << true << QStringLiteral("S");
        QTest::newRow("deep stamp without deep results") << int(ScanTier::Deep) << true << false << false << QString();
        QTest::newRow("capability stage with capabilities")
            << int(ScanTier::Capability) << false << true << true << QStringLiteral("L");
        QTest::newRow("capability stage without capabilities")
            << int(ScanTier::Capability) << false << true << false << QString();
    }
    void storedStamps()
    {
        QFETCH(int, stage);
        QFETCH(bool, stamped);
        QFETCH(bool, legacy);
        QFETCH(bool, result);
        QFETCH(QString, at);
        WibbeltData data;
        if (legacy)
            data.lastScanned = QStringLiteral("L");
        if (stamped) {
            data.scan = ScanStatus{};
            // stampOf gives access to the stage's slot inside the scan status, so the status must
            // exist before this line; dereferencing the empty optional would be undefined.
            stampOf(*data.scan, ScanTier(stage)) = ScanStamp{QStringLiteral("S"), std::nullopt, std::nullopt};
        }
        // Present in every row, so a missing result means a report without content rather than no
        // report.
        data.report = ReEntryReport{};
        // Fills in the results of several stages at once. A row with a result therefore does not
        // show which of these fields its stage looks at.
        if (result) {
            data.git.isRepo = true;
            data.scoring.overallGemScore = 50;
            data.report->roadmap = std::vector<RoadmapItem>(1);
            data.report->capabilities = std::vector<Capability>(1);
            data.report->demand = DemandVerdict{};
        }
        const auto stamp = rowWith(data).scanStamp(ScanTier(stage));
        // No stamp becomes an empty string, which cannot be confused with a real one because the
        // stamps used here are "S" and "L".
        QCOMPARE(stamp ? stamp->at : QString(), at);
    }

    // What the capability scan leaves for an answer without capabilities counts as done; a
    // list an analysis dropped later, or a legacy scan time without capabilities, does not.
    void capabilityStamps_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<bool>("report");
        // The difference between -1 and 0 matters: with a stamp and a report, an empty list counts
        // as a finished scan and an absent list does not.
        QTest::addColumn<int>("capabilities"); // -1: no list
        QTest::addColumn<bool>("counts");
        QTest::newRow("capabilities found") << true << true << 2 << true;
        QTest::newRow("none found, empty list in the report") << true << true << 0 << true;
        QTest::newRow("none found, no report") << true << false << -1 << true;
        QTest::newRow("list dropped by an analysis") << true << true << -1 << false;
        // The legacy time asks for more than a stamp does: it needs at least one capability, so an
        // empty list or a missing report, both accepted with a stamp, fail here.
        QTest::newRow("legacy scan time with capabilities") << false << true << 1 << true;
        QTest::newRow("legacy scan time, empty list") << false << true << 0 << false;
        QTest::newRow("legacy scan time, no report") << false << false << -1 << false;
    }
    void capabilityStamps()
    {
        QFETCH(bool, stamped);
        QFETCH(bool, report);
        QFETCH(int, capabilities);
        QFETCH(bool, counts);
        WibbeltData data;
        // Set in every row, stamped or not. The dropped-list row thus also proves that the legacy
        // time does not step in for a stamp that was turned down.
        data.lastScanned = QStringLiteral("L");
        if (stamped) {
            data.scan = ScanStatus{};
            data.scan->capability = ScanStamp{QStringLiteral("S"), std::nullopt, std::nullopt};
        }
        if (report) {
            data.report = ReEntryReport{};
            if (capabilities >= 0)
                data.report->capabilities = std::vector<Capability>(size_t(capabilities));
        }
        const auto stamp = rowWith(data).scanStamp(ScanTier::Capability);
        QCOMPARE(stamp.has_value(), counts);
        // Tells which source answered: the capability stamp if there is one, even though the
        // legacy time is present too.
        if (stamp)
            QCOMPARE(stamp->at, stamped ? QStringLiteral("S") : QStringLiteral("L"));
    }

    // The steps share one record path and build on each other: no record, a valid one, broken
    // JSON, one byte too many, and exactly the limit. Each write has to replace the one before it.
    void readingARecordFile()
    {
        const QString project = test::homeDir() + QStringLiteral("/cache-read");
        const ProjectScanner::DiscoveredProject discovered{QUuid::createUuid(), QStringLiteral("cache-read"), project};
        // The home folder contains the project and is switched off, so the row's enabled flag must
        // come out false through the folder match.
        const std::vector folders{folder(test::homeDir(), false)};

        // The project folder now has content but no record, which gives a row without data.
        test::writeFile(project + QStringLiteral("/README"), "x");
        QVERIFY(!FolderCache::read(discovered, folders).data);
        WibbeltData record = ProjectScanner::newRecord(project);
        record.scoring.overallGemScore = 64;
        test::writeFile(ProjectScanner::recordPath(project), json::compact(record.toJson()));
        const FolderCache row = FolderCache::read(discovered, folders);
        QCOMPARE(row.gemScore(), std::optional<qint64>(64));
        QCOMPARE(row.enabled, false);
        QCOMPARE(row.displayName, QStringLiteral("cache-read"));
        test::writeFile(ProjectScanner::recordPath(project), "{ not json");
        QVERIFY(!FolderCache::read(discovered, folders).data);
        // Past the scan's cap for a project record, the cache does not read it either.
        QByteArray large = json::compact(record.toJson());
        // Pads the record to 4194305 bytes, one more than 4 MiB. Spaces after a JSON document are
        // valid, so its size is the only reason to refuse it.
        large.append(QByteArray((qint64(4) << 20) + 1 - large.size(), ' '));
        test::writeFile(ProjectScanner::recordPath(project), large);
        QVERIFY(!FolderCache::read(discovered, folders).data);
        // Now exactly 4194304 bytes: the limit itself is still read, and the score of 64 comes
        // back.
        large.chop(1);
        test::writeFile(ProjectScanner::recordPath(project), large);
        QCOMPARE(FolderCache::read(discovered, folders).gemScore(), std::optional<qint64>(64));
    }

    void watchFolderOfAPath_data()
    {
        QTest::addColumn<QString>("projectPath");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("parent");
        // /p/dev is switched off; /p/dev-old is on and listed after it.
        QTest::newRow("inside the switched-off folder") << QStringLiteral("/p/dev/x") << false << QStringLiteral("dev");
        QTest::newRow("the folder itself") << QStringLiteral("/p/dev") << false << QStringLiteral("dev");
        // As text, "/p/dev-old/x" also begins with "/p/dev", so the match has to end at a path
        // separator.
        QTest::newRow("a sibling sharing the prefix")
            << QStringLiteral("/p/dev-old/x") << true << QStringLiteral("dev-old");
        // A path that no watch folder covers counts as enabled and shows a dash as its parent.
        QTest::newRow("outside every folder") << QStringLiteral("/q/x") << true << QStringLiteral("—");
    }
    void watchFolderOfAPath()
    {
        QFETCH(QString, projectPath);
        QFETCH(bool, enabled);
        QFETCH(QString, parent);
        // The order is deliberate: with "/p/dev" first, a plain prefix comparison would pick it
        // for the sibling and return the wrong flag and name.
        const std::vector folders{folder(QStringLiteral("/p/dev"), false), folder(QStringLiteral("/p/dev-old"), true)};
        QCOMPARE(watchFolderMatch::isEnabled(folders, projectPath), enabled);
        QCOMPARE(watchFolderMatch::parentFolderName(folders, projectPath), parent);
    }

    void stampTable_data()
    {
        QTest::addColumn<QStringList>("stamps"); // one per row of path /p/a; "-" for none
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("expected"); // "-" for none
        QTest::newRow("no rows") << QStringList{} << QStringLiteral("/p/a") << QStringLiteral("-");
        // The first row of a path decides, even when it has no stamp: the "2" of the second row
        // must not show through.
        QTest::newRow("first without, second with")
            << QStringList{QStringLiteral("-"), QStringLiteral("2")} << QStringLiteral("/p/a") << QStringLiteral("-");
        QTest::newRow("both with stamps")
            << QStringList{QStringLiteral("1"), QStringLiteral("2")} << QStringLiteral("/p/a") << QStringLiteral("1");
        // Paths are compared character by character, with no clean-up of slashes or case.
        QTest::newRow("trailing slash is another key")
            << QStringList{QStringLiteral("1")} << QStringLiteral("/p/a/") << QStringLiteral("-");
        QTest::newRow("letter case is another key")
            << QStringList{QStringLiteral("1")} << QStringLiteral("/P/a") << QStringLiteral("-");
    }
    void stampTable()
    {
        QFETCH(QStringList, stamps);
        QFETCH(QString, lookup);
        QFETCH(QString, expected);
        std::vector<FolderCache> cache;
        for (const QString& at : stamps) {
            // The score is needed because a fast stamp without one is ignored; without it every
            // lookup would come back empty.
            WibbeltData data = scored(50);
            // The initializer goes by position: the second member of ScanStatus is the fast stamp
            // that the table is asked for below.
            if (at != QStringLiteral("-"))
                data.scan = ScanStatus{std::nullopt, ScanStamp{at, std::nullopt, std::nullopt}};
            cache.push_back(rowWith(data));
        }
        const auto found = StampTable(cache, ScanTier::Fast).lookup(lookup);
        QCOMPARE(found ? found->at : QStringLiteral("-"), expected);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
TAVRIN_TEST(FolderCacheTest)
#include "FolderCacheTest.moc"
