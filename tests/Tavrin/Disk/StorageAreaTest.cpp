/*
 * Checks the storage overview's rows and the byte total of each tier against small hand-built
 * inputs. Item builders feed a wrapper for the developer space, a second helper turns bare byte
 * counts into a disk report, and the resulting rows are flattened into one string, so that a
 * single comparison covers order, sizes and wording. Items and reports are dated from one fixed
 * moment, which is also handed over as the time to judge at, so the outcome does not hang on the
 * clock.
 */
#include "Tavrin/Disk/StorageArea.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// QTest keeps the cells of a data table by their metatype, so each type used in addColumn or
// QFETCH must be declared here, outside any namespace.
Q_DECLARE_METATYPE(std::optional<tavrin::DevSpace::Report>)
Q_DECLARE_METATYPE(std::optional<tavrin::DiskWatch::Report>)
Q_DECLARE_METATYPE(tavrin::DevSpace::Tier)

namespace {

// Items two years older than this moment count as long unused, and items dated exactly here as
// just used. A call to the current time would make the tiers drift.
const QDateTime judgedAt(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC);

// The tier is not set but worked out from the orphan status and the two years without use. The
// path is built from the size, so two items of one kind need different sizes to be different
// items.
DevSpace::Item safeItem(DevSpace::Kind kind, qint64 bytes)
{
    return {kind,
            "/dev/safe" + QString::number(bytes),
            "Old",
            bytes,
            judgedAt.addYears(-2),
            DevSpace::Status::orphan("no project"),
            std::nullopt};
}

// Differs from the safe item in its status alone: nothing is known of an owner, and that is enough
// to move it from safe to probably unneeded.
DevSpace::Item probableItem(DevSpace::Kind kind, qint64 bytes)
{
    return {kind,
            "/dev/old" + QString::number(bytes),
            "Pixel",
            bytes,
            judgedAt.addYears(-2),
            DevSpace::Status::unknown(),
            std::nullopt};
}

// Has an active project and was used at the judging moment, so it adds to a row's total but to
// neither of the removable figures.
DevSpace::Item inUseItem(DevSpace::Kind kind, qint64 bytes)
{
    return {kind,     "/dev/used" + QString::number(bytes), "Used",      bytes,
            judgedAt, DevSpace::Status::active({"shop"}),   std::nullopt};
}

// Returns the optional and not the bare report, because a cell streamed into a data row must have
// exactly the type its column was declared with.
std::optional<DevSpace::Report> spaceOf(std::vector<DevSpace::Item> items)
{
    return DevSpace::Report{std::move(items), judgedAt};
}

// One project per figure; those of `held` (the n-th, from 1) have a process in their leftovers.
std::optional<DiskWatch::Report> leftoversOf(std::vector<qint64> perProject, QList<int> held = {})
{
    DiskWatch::Report report;
    report.measuredAt = judgedAt;
    int n = 0;
    for (const qint64 bytes : perProject) {
        // The counter goes up before use, so numbering starts at 1 as `held` expects. For figures
        // 300 and 800 with `held` 2, /h/p1 is free and /h/p2 has the process.
        const QString path = "/h/p" + QString::number(++n);
        report.projects.push_back({path,
                                   "p",
                                   "Park",
                                   bytes,
                                   {{path + "/build", bytes}},
                                   held.contains(n) ? std::optional<QString>("make is running in it") : std::nullopt});
    }
    return report;
}

// "id bytes subtitle" per row, rows joined by " | ".
QString rowsText(const std::vector<StorageArea>& rows)
{
    // No rows give an empty string, so an expected "" in the table means that the overview is
    // empty.
    QStringList lines;
    for (const StorageArea& row : rows)
        lines << row.id + " " + QString::number(row.bytes) + " " + row.subtitle;
    return lines.join(" | ");
}

} // namespace

// The storage overview rows and the tiers' sizes, from the developer space, the disk report
// and the offers.
class StorageAreaTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data()
    {
        using K = DevSpace::Kind;
        QTest::addColumn<std::optional<DevSpace::Report>>("space");
        QTest::addColumn<std::optional<DiskWatch::Report>>("disk");
        QTest::addColumn<QString>("rows");
        QTest::newRow("nothing measured")
            << std::optional<DevSpace::Report>() << std::optional<DiskWatch::Report>() << "";
        QTest::newRow("caches all in use") << spaceOf({inUseItem(K::cache, 10)}) << std::optional<DiskWatch::Report>()
                                           << "dev:cache 10 1 item · all in use";
        // Sizes are worded in decimal units: 2'000'000'000 bytes read as 2 GB.
        QTest::newRow("one safe emulator")
            << spaceOf({safeItem(K::emulator, 2'000'000'000)}) << std::optional<DiskWatch::Report>()
            << "dev:emulator 2000000000 1 item · 2 GB safe to remove";
        // The simulator item is by far the largest, yet only the cache row comes out: a kind is
        // dropped for the system it runs on, whatever its size or tier.
        QTest::newRow("kinds this system lacks get no row")
            << spaceOf({safeItem(K::simulator, 2'000'000'000), inUseItem(K::derivedData, 50),
                        inUseItem(K::deviceSupport, 40), inUseItem(K::cache, 10)})
            << std::optional<DiskWatch::Report>() << "dev:cache 10 1 item · all in use";
        // The row's bytes are the sum of all four, 1'200'000'000 + 7 + 8 + 9 = 1'200'000'024. The
        // safe part is given as a size, the probable part only as a number of items.
        QTest::newRow("safe and probable")
            << spaceOf({safeItem(K::emulator, 1'200'000'000), probableItem(K::emulator, 7),
                        probableItem(K::emulator, 8), inUseItem(K::emulator, 9)})
            << std::optional<DiskWatch::Report>()
            << "dev:emulator 1200000024 4 items · 1.2 GB safe to remove · 2 probably unneeded";
        // Two projects of 0 bytes were looked at and held nothing, which reads differently from a
        // report with no projects at all in the next case.
        QTest::newRow("projects without leftovers sort last")
            << spaceOf({inUseItem(K::cache, 5)}) << leftoversOf({0, 0})
            << "dev:cache 5 1 item · all in use | left:all 0 none found";
        QTest::newRow("leftovers not measured yet") << spaceOf({inUseItem(K::cache, 5)}) << leftoversOf({})
                                                    << "dev:cache 5 1 item · all in use | left:all 0 not measured yet";
        // The same empty report yields no row when there is no developer space to list beside it.
        QTest::newRow("no projects and no developer space")
            << std::optional<DevSpace::Report>() << leftoversOf({}) << "";
        QTest::newRow("one project with leftovers")
            << std::optional<DevSpace::Report>() << leftoversOf({300, 0}) << "left:all 300 1 project · safe to remove";
        // The cache is passed first but the emulators come first, so ties follow a fixed order of
        // kinds and not the order of the input; the leftovers come after both.
        QTest::newRow("equal sizes keep their order")
            << spaceOf({inUseItem(K::cache, 50), inUseItem(K::emulator, 50)}) << leftoversOf({50})
            << "dev:emulator 50 1 item · all in use | dev:cache 50 1 item · all in use | left:all 50 1 "
               "project · safe to remove";
        // What a process holds is not safe to remove, and not summed as such.
        QTest::newRow("leftovers in use") << std::optional<DevSpace::Report>() << leftoversOf({300, 800}, {2})
                                          << "left:all 300 1 project · safe to remove · 1 in use";
        // The 800 held bytes are left out of the sum, but the row stays with 0 so that the held
        // project is still mentioned.
        QTest::newRow("all leftovers in use")
            << std::optional<DevSpace::Report>() << leftoversOf({800}, {1}) << "left:all 0 1 in use";
        // The leftovers take part in the sorting with their sum: 20 + 30 = 50 falls between 90 and
        // 1.
        QTest::newRow("largest first")
            << spaceOf({inUseItem(K::emulator, 1), inUseItem(K::cache, 90)}) << leftoversOf({20, 30})
            << "dev:cache 90 1 item · all in use | left:all 50 2 projects · safe to remove | dev:emulator 1 1 "
               "item · all in use";
    }
    void rows()
    {
        QFETCH(std::optional<DevSpace::Report>, space);
        QFETCH(std::optional<DiskWatch::Report>, disk);
        QFETCH(QString, rows);
        QCOMPARE(rowsText(storageAreas::of(space, disk, judgedAt)), rows);
    }

    void rowsCarryTheirNamesAndHues()
    {
        // The sizes 3, 2 and 1 fix the order, so each index below stands for a known kind.
        const auto rows = storageAreas::of(
            spaceOf({inUseItem(DevSpace::Kind::emulator, 3), inUseItem(DevSpace::Kind::cache, 2)}), leftoversOf({1}),
            judgedAt);
        QCOMPARE(rows.size(), std::size_t(3));
        QCOMPARE(rows[0].title, QString("Android Emulators"));
        QCOMPARE(rows[0].shortName, QString("Android"));
        QCOMPARE(rows[0].hue, StorageArea::Hue::green);
        QCOMPARE(rows[1].title, QString("Package Caches"));
        QCOMPARE(rows[1].shortName, QString("Caches"));
        QCOMPARE(rows[1].hue, StorageArea::Hue::cyan);
        QCOMPARE(rows[2].title, QString("Build Leftovers of Dormant Projects"));
        QCOMPARE(rows[2].shortName, QString("Build leftovers"));
        QCOMPARE(rows[2].hue, StorageArea::Hue::brown);
    }

    void tierBytes_data()
    {
        QTest::addColumn<DevSpace::Tier>("tier");
        QTest::addColumn<qint64>("bytes");
        // 1000 from the safe item, 300 from the free leftovers and 4 from the offer. The 800 bytes
        // held by a process appear in none of the three tiers.
        QTest::newRow("safe takes the leftovers") << DevSpace::Tier::kannWeg << qint64(1000 + 300 + 4);
        QTest::newRow("probable") << DevSpace::Tier::wahrscheinlich << qint64(20);
        QTest::newRow("in use") << DevSpace::Tier::inGebrauch << qint64(7 + 5000);
    }
    void tierBytes()
    {
        QFETCH(DevSpace::Tier, tier);
        QFETCH(qint64, bytes);
        const auto space = spaceOf({safeItem(DevSpace::Kind::derivedData, 1000),
                                    probableItem(DevSpace::Kind::emulator, 20), inUseItem(DevSpace::Kind::cache, 7)});
        std::vector<DiskOffer> offers{DiskOffer::folderOffer("/h/a", 4, "sonstiges")};
        DiskOffer used = DiskOffer::folderOffer("/h/b", 5000, "sonstiges");
        // The folder offers are built without a tier, so both get theirs by assignment. This one
        // must be set before the push, which stores a copy.
        used.tier = DevSpace::Tier::inGebrauch;
        offers[0].tier = DevSpace::Tier::kannWeg;
        offers.push_back(used);
        QCOMPARE(storageAreas::tierBytes(tier, space, leftoversOf({300, 800}, {2}), offers, judgedAt), bytes);
        // Without reports only the offers count.
        const qint64 offered = tier == DevSpace::Tier::kannWeg ? 4 : tier == DevSpace::Tier::inGebrauch ? 5000 : 0;
        QCOMPARE(storageAreas::tierBytes(tier, std::nullopt, std::nullopt, offers, judgedAt), offered);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc file has to be included at the end,
// after the class.
TAVRIN_TEST(StorageAreaTest)

#include "StorageAreaTest.moc"
