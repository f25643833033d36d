/*
 * Checks a disk usage report in four steps: how it orders areas and looks up sizes, how it books
 * freed bytes, how it survives JSON, and how it is kept on disk. The tests start from the same
 * fixture built by sample(), or from literal JSON, so no real disk is measured. The data-driven
 * tests run in pairs: the slot ending in _data fills a table and Qt calls its partner once per
 * row. The last two tests touch process-wide state, the bundle identifier and the two cache files,
 * so they set it up and put it back themselves.
 */
#include "Tavrin/Disk/DiskMapReport.h"
#include "common/Locations.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

// QFETCH and addColumn carry values through QVariant, which needs the type declared. The macro has
// to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(std::vector<tavrin::DiskMapEntry>)

namespace {

// Returns a fresh report on each call, so a test may change its copy and still compare with an
// untouched one.
DiskMapReport sample()
{
    DiskMapReport report;
    // The 250 milliseconds make a fraction of .25, which a double holds exactly, so the JSON text
    // can be compared digit by digit.
    report.measuredAt = QDateTime(QDate(2026, 12, 1), QTime(8, 30, 15, 250), Qt::UTC);
    report.fullAccess = true;
    report.used = 123'456'789'012;
    // projekte and system tie at 5 on purpose, and modelle is present with 0, which differs from
    // an area that has no key at all.
    report.bytesByArea = {{"projekte", 5}, {"system", 5}, {"werkzeuge", 9}, {"modelle", 0}};
    // The two rows add up to the 5 bytes of projekte, which makes the sums in takeFreed easy to
    // follow.
    report.entriesByArea = {{"projekte", {{"/h/Code/a", 3}, {"/h/Code/b", 2}}}};
    report.duration = 42.5;
    return report;
}

} // namespace

// The measured report, its order of areas and the file it is kept in between launches.
class DiskMapReportTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void areasAreLargestFirstWithTiesInCaseOrder()
    {
        const DiskMapReport report = sample();
        // werkzeuge leads with 9, then the tie at 5 is settled in favour of projekte. modelle has
        // a key but 0 bytes, so it is left out.
        QCOMPARE(report.areas(), (std::vector<DiskArea>{DiskArea::werkzeuge, DiskArea::projekte, DiskArea::system}));
        QCOMPARE(report.bytes(DiskArea::modelle), 0);
        // agenten has no key in the fixture. A missing area reads as 0, the same as one stored
        // with 0.
        QCOMPARE(report.bytes(DiskArea::agenten), 0);
        QVERIFY(report.entries(DiskArea::modelle).empty());
        QCOMPARE(report.entries(DiskArea::projekte).size(), std::size_t(2));
    }

    // Rows start from 5 bytes in projekte, with a at 3 and b at 2. keepEntry says whether a listed
    // folder that matches the key stays in the list after the bytes are taken off.
    void takeFreed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("keepEntry");
        QTest::addColumn<qint64>("freed");
        QTest::addColumn<qint64>("areaBytes");
        QTest::addColumn<std::vector<DiskMapEntry>>("entries");
        QTest::newRow("a listed folder goes")
            << "/h/Code/b" << false << qint64(2) << qint64(3) << std::vector<DiskMapEntry>{{"/h/Code/a", 3}};
        // With keepEntry the row only shrinks: a goes from 3 to 2 and the area from 5 to 4.
        QTest::newRow("build files leave their project")
            << "/h/Code/a" << true << qint64(1) << qint64(4)
            << std::vector<DiskMapEntry>{{"/h/Code/a", 2}, {"/h/Code/b", 2}};
        // The key lies below a listed folder, so the 2 bytes come off that folder, 3 - 2 = 1. Its
        // row stays although keepEntry is false, since the folder itself was not removed.
        QTest::newRow("inside a listed folder") << "/h/Code/a/node_modules" << false << qint64(2) << qint64(3)
                                                << std::vector<DiskMapEntry>{{"/h/Code/a", 1}, {"/h/Code/b", 2}};
        // /h/Code/ab begins with the text /h/Code/a but is not inside it, so a plain prefix
        // comparison would wrongly shrink a. The area still loses its byte, 5 - 1 = 4.
        QTest::newRow("a name that only begins the same")
            << "/h/Code/ab" << false << qint64(1) << qint64(4)
            << std::vector<DiskMapEntry>{{"/h/Code/a", 3}, {"/h/Code/b", 2}};
        // Freeing 50 stops at 0 for the folder and for the area instead of going negative, and b
        // keeps its 2 bytes.
        QTest::newRow("more than there was") << "/h/Code/a/x" << false << qint64(50) << qint64(0)
                                             << std::vector<DiskMapEntry>{{"/h/Code/a", 0}, {"/h/Code/b", 2}};
    }
    void takeFreed()
    {
        QFETCH(QString, key);
        QFETCH(bool, keepEntry);
        QFETCH(qint64, freed);
        QFETCH(qint64, areaBytes);
        QFETCH(std::vector<DiskMapEntry>, entries);
        DiskMapReport report = sample();
        report.takeFreed("projekte", key, keepEntry, freed);
        QCOMPARE(report.bytes(DiskArea::projekte), areaBytes);
        QCOMPARE(report.entries(DiskArea::projekte), entries);
        // Other areas and the used bytes stay.
        QCOMPARE(report.bytes(DiskArea::werkzeuge), qint64(9));
        QCOMPARE(report.used, sample().used);
    }

    void roundTripsThroughJson()
    {
        const DiskMapReport report = sample();
        const auto read = DiskMapReport::fromJson(report.toJson());
        // QVERIFY leaves the test on failure, so an empty result is not dereferenced below.
        QVERIFY(read);
        QCOMPARE(*read, report);
        // The date is seconds since 2001 with its fraction, a plain number.
        QVERIFY(report.toJson().contains("\"measuredAt\":817806615.25"));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("hasDuration");
        // The shared fields come without braces and without used, so that each row can close the
        // object in its own way.
        const QByteArray base = R"("measuredAt":1,"fullAccess":false,"bytes":{"projekte":5},"entries":{})";
        QTest::newRow("whole") << "{" + base + R"(,"used":10,"duration":3})" << true << true;
        QTest::newRow("without duration") << "{" + base + R"(,"used":10})" << true << false;
        QTest::newRow("without used") << "{" + base + "}" << false << false;
        // used must be a number: a numeric string rejects the whole report, just as a missing
        // field does.
        QTest::newRow("used as text") << "{" + base + R"(,"used":"10"})" << false << false;
        QTest::newRow("extra area key") << QByteArray(
            R"({"measuredAt":1,"fullAccess":true,"used":1,"bytes":{"bogus":7},"entries":{}})")
                                        << true << false;
        // One broken row in a list is enough to refuse the whole report.
        QTest::newRow("row without path") << QByteArray(
            R"({"measuredAt":1,"fullAccess":true,"used":1,"bytes":{},"entries":{"system":[{"bytes":1}]}})")
                                          << false << false;
        // duration is optional, so an unusable value (negative, huge or text) is dropped and the
        // rest still loads.
        QTest::newRow("negative duration") << "{" + base + R"(,"used":10,"duration":-4})" << true << false;
        QTest::newRow("huge duration") << "{" + base + R"(,"used":10,"duration":1e300})" << true << false;
        QTest::newRow("duration as text") << "{" + base + R"(,"used":10,"duration":"3"})" << true << false;
        QTest::newRow("no JSON") << QByteArray("diskmap") << false << false;
    }
    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, loads);
        QFETCH(bool, hasDuration);
        const auto report = DiskMapReport::fromJson(json);
        QCOMPARE(bool(report), loads);
        // A report that did not load has no duration to look at. In those rows hasDuration is just
        // a filler.
        if (report)
            QCOMPARE(bool(report->duration), hasDuration);
    }

    void extraKeyIsKeptButNeverListed()
    {
        const auto report = DiskMapReport::fromJson(
            R"({"measuredAt":1,"fullAccess":true,"used":1,"bytes":{"bogus":7,"system":1},"entries":{}})");
        QVERIFY(report);
        // The unknown key stays in the raw map with its 7 bytes, while areas() returns just those
        // that match a DiskArea.
        QCOMPARE(report->bytesByArea.value("bogus"), 7);
        QCOMPARE(report->areas(), std::vector<DiskArea>{DiskArea::system});
    }

    void fileNames_data()
    {
        QTest::addColumn<std::optional<QString>>("bundle");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("previous");
        // The release identifier gets the plain names. Another identifier is appended, and no
        // identifier at all becomes "unbundled", so differently bundled builds don't overwrite
        // each other's reports.
        QTest::newRow("release") << std::optional(locations::releaseBundleIdentifier()) << "diskmap.json"
                                 << "diskmap-prev.json";
        QTest::newRow("other") << std::optional<QString>("org.example.Dev") << "diskmap-org.example.Dev.json"
                               << "diskmap-prev-org.example.Dev.json";
        QTest::newRow("unbundled") << std::optional<QString>() << "diskmap-unbundled.json"
                                   << "diskmap-prev-unbundled.json";
    }
    void fileNames()
    {
        QFETCH(std::optional<QString>, bundle);
        QFETCH(QString, current);
        QFETCH(QString, previous);
        // The identifier is shared by the whole process. Both paths are worked out while the
        // override is active, and the old value is back before the first QCOMPARE, because a
        // failing compare returns at once and would leave the override to later tests.
        const auto before = locations::bundleIdentifier();
        locations::setBundleIdentifier(bundle);
        const QString currentFile = diskMapCache::file(false);
        const QString previousFile = diskMapCache::file(true);
        locations::setBundleIdentifier(before);
        QCOMPARE(QFileInfo(currentFile).fileName(), current);
        QCOMPARE(QFileInfo(previousFile).fileName(), previous);
        QCOMPARE(QFileInfo(currentFile).absolutePath(), locations::supportDir());
    }

    void savesAndLoadsBothFiles()
    {
        // Files from an earlier run would break the check that nothing loads yet. A file that
        // isn't there is fine, as the result of remove is ignored.
        QFile::remove(diskMapCache::file(false));
        QFile::remove(diskMapCache::file(true));
        QVERIFY(!diskMapCache::load(false));
        DiskMapReport older = sample();
        // Without its duration the older report differs from the current one, so swapping the two
        // files would show.
        older.duration.reset();
        diskMapCache::save(sample(), false);
        diskMapCache::save(older, true);
        QCOMPARE(diskMapCache::load(false), std::optional(sample()));
        QCOMPARE(diskMapCache::load(true), std::optional(older));
        // JSON that breaks off in the middle, as after an interrupted write, has to load as no
        // report.
        test::writeFile(diskMapCache::file(false), "{\"measuredAt\":");
        QVERIFY(!diskMapCache::load(false));
    }
};

// The class is declared in a .cpp, so the moc output must be included after it. Without that the
// meta object of Q_OBJECT would be missing at link time.
TAVRIN_TEST(DiskMapReportTest)

#include "DiskMapReportTest.moc"
