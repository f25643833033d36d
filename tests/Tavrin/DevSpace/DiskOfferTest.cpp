/*
 * Checks how disk offers are counted, named and identified, and how full volumes are graded and
 * ranked. Offers and reports are made by hand with only the fields a test needs, and the tables
 * feed one comparison per row. The last test alone asks the real file system, so it checks
 * relations between the figures instead of fixed sizes.
 */
#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/DiskWatch.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using OfferKind = DiskOffer::Kind;
using DiskWatch::Level;
using DiskWatch::Volume;

// Both types travel through data columns. The names are written out in full because the macro
// works at global scope.
Q_DECLARE_METATYPE(tavrin::DiskWatch::Level)
Q_DECLARE_METATYPE(std::vector<tavrin::DiskOffer>)

namespace {

DiskOffer offerOf(OfferKind kind, const QString& key = u"/k"_qs)
{
    DiskOffer offer;
    offer.kind = kind;
    offer.key = key;
    return offer;
}

// Keys restart at 0 for each kind, so two kinds can share a key; their ids still differ because
// the kind is part of the id.
std::vector<DiskOffer> offersOf(std::initializer_list<std::pair<OfferKind, int>> counts)
{
    std::vector<DiskOffer> offers;
    for (const auto& [kind, count] : counts)
        for (int i = 0; i < count; ++i)
            offers.push_back(offerOf(kind, QString::number(i)));
    return offers;
}

// Decimal gigabytes, typed 64 bits wide so that products such as 2000 * gb do not overflow an int.
constexpr qint64 gb = 1'000'000'000;

} // namespace

// The offer record's words, ids and kinds, and the volume levels of the disk report.
class DiskOfferTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countLineFollowsKindOrder_data()
    {
        QTest::addColumn<std::vector<DiskOffer>>("offers");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << std::vector<DiskOffer>{} << QString();
        // Three offers, yet an empty line: these two kinds are left out of the count.
        QTest::newRow("store-made only") << offersOf({{OfferKind::folder, 2}, {OfferKind::emptyTrash, 1}}) << QString();
        QTest::newRow("one worktree") << offersOf({{OfferKind::worktree, 1}}) << u"1 agent copy"_qs;
        QTest::newRow("two worktrees") << offersOf({{OfferKind::worktree, 2}}) << u"2 agent copies"_qs;
        // The Ollama model is passed first but named second, so the order comes from the kinds and
        // not from the list.
        QTest::newRow("kind order") << offersOf({{OfferKind::ollama, 1}, {OfferKind::worktree, 1}})
                                    << u"1 agent copy, 1 Ollama model"_qs;
        // Counts are kept per kind even where the words are the same, so this does not become a 2.
        QTest::newRow("two docker kinds") << offersOf({{OfferKind::dockerCleanup, 1}, {OfferKind::dockerImages, 1}})
                                          << u"1 Docker cleanup, 1 Docker cleanup"_qs;
        QTest::newRow("build files") << offersOf({{OfferKind::buildFiles, 2}}) << u"2 projects\u2019 build files"_qs;
        QTest::newRow("one build files") << offersOf({{OfferKind::buildFiles, 1}})
                                         << u"1 project\u2019s build files"_qs;
        QTest::newRow("no grouping") << offersOf({{OfferKind::tempFolder, 1234}}) << u"1234 temp folders"_qs;
    }
    void countLineFollowsKindOrder()
    {
        QFETCH(std::vector<DiskOffer>, offers);
        QFETCH(QString, line);
        QCOMPARE(DiskOffers::countLine(offers), line);
    }

    void kindsIdsAndTrash()
    {
        QCOMPARE(DiskOffer::kindFromString(u"Worktree"_qs), std::nullopt);
        QCOMPARE(DiskOffer::kindFromString(u"worktree "_qs), std::nullopt);
        QCOMPARE(DiskOffer::kindFromString(u"pnpmStore"_qs), std::optional(OfferKind::pnpmStore));
        // Each listed kind must survive the way to its string and back, which also covers kinds
        // added to the list later.
        for (OfferKind kind : DiskOffer::allKinds())
            QCOMPARE(DiskOffer::kindFromString(DiskOffer::toString(kind)), std::optional(kind));
        QCOMPARE(offerOf(OfferKind::tempFolder, u"/tmp/a"_qs).id(), u"tempFolder:/tmp/a"_qs);
        QVERIFY(offerOf(OfferKind::tempFolder, u"/tmp/a"_qs).id()
                != offerOf(OfferKind::ignoredFolder, u"/tmp/a"_qs).id());
        QVERIFY(offerOf(OfferKind::ignoredFolder).goesToTrash());
        QVERIFY(offerOf(OfferKind::folder).goesToTrash());
        QVERIFY(!offerOf(OfferKind::emptyTrash).goesToTrash());
        QVERIFY(!offerOf(OfferKind::hfModel).goesToTrash());
        const DiskOffer trash = DiskOffer::trashOffer(u"/h/.local/share/Trash"_qs, 5);
        QCOMPARE(trash.title, u"Trash"_qs);
        QCOMPARE(trash.area, u"geschuetzt"_qs);
    }

    void volumeLevels_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<Level>("level");
        QTest::newRow("500 GB, 30 free") << 30 * gb << 500 * gb << Level::knapp;
        // The product is a double; the cast gives the cell the column's exact type, which QtTest
        // insists on.
        QTest::newRow("500 GB, 9.9 free") << qint64(9.9 * gb) << 500 * gb << Level::kritisch;
        // Only 1.2 percent is free. That is critical although 10 GB of 100 GB, fewer bytes, is
        // merely knapp below: the share counts as well as the amount.
        QTest::newRow("2 TB, 24 free") << 24 * gb << 2000 * gb << Level::kritisch;
        QTest::newRow("100 GB, a byte under 25") << 25 * gb - 1 << 100 * gb << Level::knapp;
        QTest::newRow("100 GB, 25 free") << 25 * gb << 100 * gb << Level::ok;
        QTest::newRow("exactly 10 GB") << 10 * gb << 100 * gb << Level::knapp;
        // Without a total no share can be formed, and zero free bytes must not raise an alarm.
        QTest::newRow("no total") << qint64(0) << qint64(0) << Level::ok;
    }
    void volumeLevels()
    {
        QFETCH(qint64, free);
        QFETCH(qint64, total);
        QFETCH(Level, level);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((Volume{u"v"_qs, free, total}.level()), level);
    }

    void worstVolumeAndReclaimable()
    {
        DiskWatch::Report report;
        QCOMPARE(report.level(), Level::ok);
        QVERIFY(!report.worst());
        report.projects = {{u"/p"_qs, u"p"_qs, u"Park"_qs, 10 * gb, {{u"/p/a"_qs, gb}, {u"/p/b"_qs, 2 * gb}}},
                           {u"/q"_qs, u"q"_qs, u"Stop"_qs, 5 * gb, {}}};
        // Sums the folders listed under the projects, 1 + 2 GB, and not the project sizes of 10
        // and 5 GB.
        QCOMPARE(report.reclaimable(), 3 * gb);
        report.volumes = {{u"first"_qs, 9 * gb, 500 * gb}, {u"second"_qs, 8 * gb, 500 * gb}};
        QCOMPARE(report.worst()->name, u"second"_qs);
        // On a full tie the volume listed first wins, which keeps the answer stable.
        report.volumes = {{u"first"_qs, 8 * gb, 500 * gb}, {u"second"_qs, 8 * gb, 500 * gb}};
        QCOMPARE(report.worst()->name, u"first"_qs);
        // "big" has more bytes free, 50 against 20 GB, but that is 2.5 percent against 20, so it
        // ranks worse and sets the report's level.
        report.volumes = {{u"big"_qs, 50 * gb, 2000 * gb}, {u"small"_qs, 20 * gb, 100 * gb}};
        QCOMPARE(report.worst()->name, u"big"_qs);
        QCOMPARE(report.level(), Level::kritisch);
    }

    void volumesOfPathsAreDistinct()
    {
        const QString home = QDir::homePath();
        // Three paths must give one volume: the missing path adds none, and the second shares the
        // home's volume as long as .config is not mounted separately.
        const std::vector<Volume> volumes = DiskWatch::volumes({home, home + u"/.config"_qs, u"/does/not/exist"_qs});
        QCOMPARE(volumes.size(), std::size_t(1));
        QVERIFY(volumes.front().total > 0);
        QVERIFY(volumes.front().free <= volumes.front().total);
    }
};

TAVRIN_TEST(DiskOfferTest)
#include "DiskOfferTest.moc"
