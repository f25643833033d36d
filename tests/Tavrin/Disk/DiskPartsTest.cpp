/*
 * Checks the calculations and wording behind the disk pages: dividing a rectangle by weight,
 * grading free space and memory pressure, and turning sizes, counts and states into exact English
 * text. Apart from one look at the real home folder, inputs are literals and points in time are
 * passed in, so results don't depend on the machine or the clock. The tests share no state and can
 * run in any order. Table tests run in pairs, the slot ending in _data giving the rows for the
 * slot of the same name. Many rows sit right on a limit, so moving a threshold or changing a word
 * here means changing the expected value too.
 */
#include "Tavrin/Disk/BrowserStopQuestion.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/DiskVolume.h"
#include "Tavrin/Disk/MemoryPressure.h"
#include "Tavrin/Disk/Squarify.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace tavrin;

// These types travel through the test tables as QVariant. Without the declarations addColumn and
// QFETCH would not compile for them.
Q_DECLARE_METATYPE(std::optional<tavrin::DiskLevel>)
Q_DECLARE_METATYPE(tavrin::diskText::MeasureState)
Q_DECLARE_METATYPE(tavrin::FreeState)
Q_DECLARE_METATYPE(tavrin::diskText::DiskAlertOffer)

// The treemap layout, the volume and memory levels, and the disk pages' texts.
class DiskPartsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The result has one tile per weight even when there is nothing to draw. Weights that sum to 0
    // and a rectangle without area give null tiles instead of a division by zero.
    void squarifyEdges()
    {
        QVERIFY(squarify::layout({}, QRectF(0, 0, 10, 10)).empty());
        QCOMPARE(squarify::layout({0, 0}, QRectF(0, 0, 10, 10)), (std::vector<QRectF>{QRectF(), QRectF()}));
        QCOMPARE(squarify::layout({1}, QRectF(0, 0, 0, 10)), std::vector<QRectF>{QRectF()});
    }

    void squarifyFillsTheRectangleWithoutOverlap()
    {
        // The weights are unsorted on purpose: tile i must belong to weight i, whatever order the
        // layout works in. They add up to 1601, the divisor used below.
        std::vector<double> weights{600, 1, 600, 50, 25, 25, 300};
        const QRectF rect(0, 0, 400, 280);
        const auto tiles = squarify::layout(weights, rect);
        QCOMPARE(tiles.size(), weights.size());
        double area = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            area += tiles[i].width() * tiles[i].height();
            // The rectangle is widened by a thousandth on each side, since summed fractions may
            // end a hair past the edge.
            QVERIFY(rect.adjusted(-0.001, -0.001, 0.001, 0.001).contains(tiles[i]));
            // Each tile's share of the area is its share of the weight.
            QVERIFY(std::fabs(tiles[i].width() * tiles[i].height() - weights[i] / 1601.0 * 400 * 280) < 0.01);
            // Neighbours may share an edge. Only an overlap with a real area fails, and tiles that
            // don't meet give an empty intersection with area 0.
            for (std::size_t j = i + 1; j < tiles.size(); ++j)
                QVERIFY(tiles[i].intersected(tiles[j]).width() * tiles[i].intersected(tiles[j]).height() < 0.01);
        }
        // Tiles that lie inside, don't overlap and sum to the full 112000 leave no gaps. The
        // margin of 0.1 is above the 7 × 0.01 that the single tiles may be off.
        QVERIFY(std::fabs(area - 400 * 280) < 0.1);
        // The largest weights, equal, keep their order: the first stands at the left edge.
        QCOMPARE(tiles[0].topLeft(), QPointF(0, 0));
        // Tiles 0 and 2 both weigh 600, so the second of them must come further down or further
        // right.
        QVERIFY(tiles[2].top() > tiles[0].top() || tiles[2].left() > tiles[0].left());
    }

    // A square has no longer side, so this settles the tie: the first tile takes the full height
    // and 3/4 of the width, 75 × 100, rather than lying across the top as 100 × 75.
    void squarifySquareIsAColumn()
    {
        const auto tiles = squarify::layout({3, 1}, QRectF(0, 0, 100, 100));
        QCOMPARE(tiles[0], QRectF(0, 0, 75, 100));
        QCOMPARE(tiles[1], QRectF(75, 0, 25, 100));
    }

    // Two kinds of limit work together, an absolute one in bytes and one in percent of the total.
    // Reaching either is enough for the worse level. A GB is 1,000,000,000 bytes here.
    void volumeLevel_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<DiskLevel>("level");
        // A volume with no known size counts as ok, although 0 bytes free would otherwise look
        // critical.
        QTest::newRow("no size") << qint64(0) << qint64(0) << DiskLevel::ok;
        QTest::newRow("just under 10 GB") << qint64(9'999'999'999) << qint64(20'000'000'000'000) << DiskLevel::kritisch;
        // 49 GB is far above 10 GB, but it is 4.9 % of the total, so the percentage decides.
        QTest::newRow("under 5 %") << qint64(49'000'000'000) << qint64(1'000'000'000'000) << DiskLevel::kritisch;
        // 24 % free would pass the percentage limits. Here the 25 GB limit alone makes it low.
        QTest::newRow("under 25 GB") << qint64(24'000'000'000) << qint64(100'000'000'000) << DiskLevel::knapp;
        // 90 GB clears both byte limits, yet 9 % of the total is below 10 %.
        QTest::newRow("under 10 %") << qint64(90'000'000'000) << qint64(1'000'000'000'000) << DiskLevel::knapp;
        QTest::newRow("plenty") << qint64(300'000'000'000) << qint64(1'000'000'000'000) << DiskLevel::ok;
    }
    void volumeLevel()
    {
        QFETCH(qint64, free);
        QFETCH(qint64, total);
        QFETCH(DiskLevel, level);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments. Free comes before total in the struct.
        QCOMPARE((DiskVolume{"v", "/", free, total}.level()), level);
    }

    // Volume a is low with 20 GB, while b and c are both critical. Between equals the one with
    // less free space wins, so c with 4 GB comes before b with 5 GB.
    void worstVolume()
    {
        const std::vector<DiskVolume> volumes{{"a", "/a", 20'000'000'000, 100'000'000'000},
                                              {"b", "/b", 5'000'000'000, 100'000'000'000},
                                              {"c", "/c", 4'000'000'000, 100'000'000'000}};
        QCOMPARE(diskVolumes::worst(volumes)->name, QString("c"));
        QCOMPARE(diskVolumes::level(volumes), DiskLevel::kritisch);
        // Without volumes there is no worst one, but there is still a level, and it is ok.
        QVERIFY(!diskVolumes::worst({}));
        QCOMPARE(diskVolumes::level({}), DiskLevel::ok);
        // This asks the real file system. The same folder given twice yields one volume, and a
        // path that doesn't exist is skipped instead of adding an empty entry.
        const auto real = diskVolumes::of({QDir::homePath(), QDir::homePath(), "/no/such/place"});
        QCOMPARE(real.size(), std::size_t(1));
        QVERIFY(real[0].total > 0);
    }

    // The texts follow the Linux pressure format: the "some" line covers moments when at least one
    // task waits for memory, the "full" line those when all of them do.
    void memoryPressure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<DiskLevel>>("level");
        QTest::newRow("calm")
            << "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"
            << std::optional(DiskLevel::ok);
        QTest::newRow("some waiting")
            << "some avg10=12.50 avg60=3.00 avg300=1.00 total=9\nfull avg10=2.00 avg60=0 avg300=0 total=1\n"
            << std::optional(DiskLevel::knapp);
        QTest::newRow("all stalled")
            << "some avg10=60.00 avg60=3.00 avg300=1.00 total=9\nfull avg10=10.00 avg60=0 avg300=0 total=1\n"
            << std::optional(DiskLevel::kritisch);
        // A missing "full" line does not make the text unreadable, and 9.99 on the "some" line is
        // still ok.
        QTest::newRow("older kernel without full") << "some avg10=9.99 avg60=0.00 avg300=0.00 total=0\n"
                                                   << std::optional(DiskLevel::ok);
        // Empty text gives no level at all, so a system without this information is not mistaken
        // for a calm one.
        QTest::newRow("nothing") << "" << std::optional<DiskLevel>();
    }
    void memoryPressure()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<DiskLevel>, level);
        QCOMPARE(MemoryPressure::parse(text), level);
    }

    void minutes_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0 s";
        // Seconds are cut, so a running display doesn't show a second that has not passed yet.
        QTest::newRow("cut, not rounded") << 42.9 << "42 s";
        QTest::newRow("59.9") << 59.9 << "59 s";
        QTest::newRow("a minute") << 60.0 << "1 min 0 s";
        // 3725 = 62 × 60 + 5. Minutes keep counting past 60 and are not split into hours.
        QTest::newRow("no hours") << 3725.0 << "62 min 5 s";
        // Converting NaN, infinity or 1e300 to an integer is undefined in C++, so such values must
        // be caught before the conversion and shown as a dash.
        QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << "—";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "—";
        QTest::newRow("beyond any clock") << 1e300 << "—";
    }
    void minutes()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(diskText::minutes(seconds), text);
    }

    // A missing step and an unknown name both fall back to 0, the first position, so a step text
    // that gets renamed on one side alone would quietly show as the beginning.
    void stepIndex()
    {
        QCOMPARE(diskText::stepIndex(std::nullopt), 0);
        QCOMPARE(diskText::stepIndex(QString("elsewhere")), 0);
        QCOMPARE(diskText::stepIndex(QString("System folders")), 1);
        QCOMPARE(diskText::stepIndex(QString("Offers")), 2);
    }

    void areaRowLine_data()
    {
        QTest::addColumn<qint64>("safe");
        QTest::addColumn<int>("unused");
        QTest::addColumn<QString>("line");
        // This description closes the line in each row. The facts in front of it appear just when
        // their number isn't 0.
        const QString plain = "your repos in the watch folders";
        QTest::newRow("nothing") << qint64(0) << 0 << plain;
        QTest::newRow("safe") << qint64(2'000'000'000) << 0 << "2 GB safe to remove · " + plain;
        QTest::newRow("one unused") << qint64(0) << 1 << "1 unused for a long time · " + plain;
        // The unused count comes before the size, although the function takes them the other way
        // round. 1500 bytes are rounded up to 2 KB.
        QTest::newRow("both") << qint64(1500) << 3 << "3 unused for a long time · 2 KB safe to remove · " + plain;
    }
    void areaRowLine()
    {
        QFETCH(qint64, safe);
        QFETCH(int, unused);
        QFETCH(QString, line);
        QCOMPARE(diskText::areaRowLine(DiskArea::projekte, true, safe, unused), line);
    }

    void freeChipLabel_data()
    {
        QTest::addColumn<FreeState>("state");
        QTest::addColumn<QString>("label");
        // Reasons are cut after 40 characters as a reader counts them. With 39 letters in front,
        // the flag is number 40 and stays whole. Counting QChars would split it, as it takes four
        // of them.
        const QString forty(40, u'x');
        // Freeing 0 bytes still counts as done and says so, rather than leaving the chip blank.
        QTest::newRow("freed nothing") << FreeState::done(0) << "freed · 0 B";
        QTest::newRow("freed") << FreeState::done(2'000'000'000) << "freed · 2 GB";
        QTest::newRow("trashed") << FreeState::trashed(1500) << "in the Trash · 2 KB";
        QTest::newRow("reason of 40") << FreeState::skipped(forty) << "skipped: " + forty;
        // One character more than fits: the 41st is replaced by the ellipsis, so the shown text is
        // 40 characters plus the sign.
        QTest::newRow("reason of 41") << FreeState::skipped(forty + "y") << "skipped: " + forty + "…";
        // 39 letters, then a flag of two code points and an accented letter of two.
        QTest::newRow("cut between characters")
            << FreeState::skipped(QString(39, u'a') + "🇩🇪" + "e\u0301z") << "skipped: " + QString(39, u'a') + "🇩🇪…";
        QTest::newRow("waiting") << FreeState::waiting() << "waiting";
        QTest::newRow("running") << FreeState::running() << "removing";
        QTest::newRow("cancelled") << FreeState::cancelled() << "cancelled";
    }
    void freeChipLabel()
    {
        QFETCH(FreeState, state);
        QFETCH(QString, label);
        QCOMPARE(diskText::freeChipLabel(state), label);
    }

    void freeQueueHead_data()
    {
        QTest::addColumn<int>("open");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("meta");
        // With 0 jobs the plural is used. Just exactly 1 gives "job", as the next row shows.
        QTest::newRow("empty") << 0 << qint64(0) << 0 << "nothing open"
                               << "0 B freed today in 0 jobs";
        QTest::newRow("one job") << 2 << qint64(3'000'000) << 1 << "running — 2 open"
                                 << "3 MB freed today in 1 job";
        QTest::newRow("jobs") << 1 << qint64(5'000) << 4 << "running — 1 open"
                              << "5 KB freed today in 4 jobs";
    }
    void freeQueueHead()
    {
        QFETCH(int, open);
        QFETCH(qint64, bytes);
        QFETCH(int, jobs);
        QFETCH(QString, when);
        QFETCH(QString, meta);
        // The table holds int because that is simple to write, and the function takes a size_t,
        // hence the cast. The rows keep open at 0 or more, as a negative number would turn into a
        // huge one.
        QCOMPARE(diskText::freeQueueWhen(std::size_t(open)), when);
        QCOMPARE(diskText::freeQueueMeta({bytes, jobs}), meta);
    }

    void queueRowAndFreedToday_data()
    {
        QTest::addColumn<int>("open");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("title"); // empty: no row
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("freedToday");
        // Nothing open and nothing freed means no row, while the line about today is still written
        // with zeros.
        QTest::newRow("idle, nothing freed") << 0 << qint64(0) << 0 << ""
                                             << ""
                                             << "Freed today: 0 B in 0 jobs";
        // After the last job the row stays because something was freed today. It drops the open
        // count and changes its title from "Freeing Up" to "Freed Up".
        QTest::newRow("one job freed") << 0 << qint64(1'400'000'000) << 1 << "Freed Up"
                                       << "1.4 GB freed today"
                                       << "Freed today: 1.4 GB in 1 job";
        QTest::newRow("working") << 2 << qint64(5'000) << 3 << "Freeing Up"
                                 << "5 KB freed today · 2 open"
                                 << "Freed today: 5 KB in 3 jobs";
    }
    void queueRowAndFreedToday()
    {
        QFETCH(int, open);
        QFETCH(qint64, bytes);
        QFETCH(int, jobs);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, freedToday);
        const auto row = diskText::queueRow(std::size_t(open), {bytes, jobs});
        // A missing row is turned into empty strings, so that one table can describe both cases
        // and nothing empty is dereferenced.
        QCOMPARE(row ? row->first : QString(), title);
        QCOMPARE(row ? row->second : QString(), subtitle);
        QCOMPARE(diskText::freedTodayLine({bytes, jobs}), freedToday);
    }

    void sizesAndLabels()
    {
        // The size of this area carries the ≈ sign, even at 0, while system just below has a plain
        // size.
        QCOMPARE(diskText::areaSize(DiskArea::unsichtbar, 0), QString("≈ 0 B"));
        QCOMPARE(diskText::areaSize(DiskArea::system, 1'230'000), QString("1.2 MB"));
        QCOMPARE(diskText::pageMeta(DiskArea::sonstiges, 5'000'000'000, 0),
                 QString("5 GB · everything else in your home folder"));
        // What the walk could not read counts among what no folder explains, and is named there.
        QCOMPARE(diskText::pageMeta(DiskArea::unsichtbar, 195'000'000'000, 0),
                 QString("≈ 195 GB · what no folder explains: file system reserve, files still held open, folders "
                         "that could not be read"));
        // With 0 as the second argument the whole path is shown and the home folder is shortened
        // to ~. With 1 the last part is enough, so /home/u/.cache/pip becomes pip.
        QCOMPARE(diskText::folderLabel("/home/u/.cache", 0, "/home/u"), QString("~/.cache"));
        QCOMPARE(diskText::folderLabel("/home/u/.cache/pip", 1, "/home/u"), QString("pip"));
        // A path outside the home folder stays as it is. The next key, swap:vm, is no path at all
        // and gets a fixed text.
        QCOMPARE(diskText::folderLabel("/usr", 0, "/home/u"), QString("/usr"));
        QCOMPARE(diskText::folderLabel("swap:vm", 0, "/home/u"), QString("Swap files"));
    }

    void storageMeasureLine_data()
    {
        // The test slot builds this same moment again and passes it as the current time. The two
        // must match, or the ages in the rows shift.
        const QDateTime now(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC);
        QTest::addColumn<diskText::MeasureState>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("nothing yet") << diskText::MeasureState{} << "not measured yet";
        // 90 seconds are given as 1 min, cut and not rounded. An ellipsis stands in for the step
        // that isn't known yet.
        QTest::newRow("map without a step") << diskText::MeasureState{false, true, std::nullopt, now.addSecs(-90), {}}
                                            << "measuring … whole disk: … for 1 min";
        // Without a start time the "for …" part is dropped. Both measurements share one line, the
        // leftovers first.
        QTest::newRow("both") << diskText::MeasureState{true, true, QString("Home folder"), std::nullopt, {}}
                              << "measuring … build leftovers · whole disk: Home folder";
        // A row stores a copy of the state, so the same variable can be changed and reused for the
        // next row without touching earlier ones.
        diskText::MeasureState leftovers{true, false, std::nullopt, std::nullopt, {}};
        leftovers.diskProgress = 2;
        leftovers.diskTotal = 5;
        QTest::newRow("leftovers of projects") << leftovers << "measuring … build leftovers 2 of 5 projects";
        leftovers.diskProgress = 0;
        // The noun follows the total and not the progress: 0 of 1 is "project", 2 of 5 is
        // "projects".
        leftovers.diskTotal = 1;
        QTest::newRow("leftovers of one project") << leftovers << "measuring … build leftovers 0 of 1 project";
        diskText::MeasureState inventory;
        // No total is set here, and that is what the text shows as reading the inventory. A count
        // appears once there is a total.
        inventory.devSpaceMeasuring = true;
        QTest::newRow("developer space, inventory")
            << inventory << "measuring … developer space: reading the inventory";
        // No project total is set for the leftovers, so they appear by name alone, while the
        // developer space already has 3 of 7.
        diskText::MeasureState items{true, false, std::nullopt, std::nullopt, {}};
        items.devSpaceMeasuring = true;
        items.devSpaceProgress = 3;
        items.devSpaceTotal = 7;
        QTest::newRow("leftovers and developer space")
            << items << "measuring … build leftovers · developer space 3 of 7 items";
        items.devSpaceProgress = 1;
        items.devSpaceTotal = 1;
        items.diskProgress = 3;
        items.diskTotal = 4;
        QTest::newRow("developer space of one item")
            << items << "measuring … build leftovers 3 of 4 projects · developer space 1 of 1 item";
        // The list may hold several times and the newest wins: 300 seconds ago beats three days
        // ago and reads as 5 minutes.
        QTest::newRow("latest measurement")
            << diskText::MeasureState{false, false, std::nullopt, std::nullopt, {now.addDays(-3), now.addSecs(-300)}}
            << "measured 5 minutes ago";
        // A map kept from the last run under the free space read at this start: its own age.
        diskText::MeasureState restarted{false, false, std::nullopt, std::nullopt, {now, now.addSecs(-31 * 60)}};
        // The newest time is now, but the map is 31 minutes older. One age would make the map look
        // fresh, so it gets its own.
        restarted.mapMeasured = now.addSecs(-31 * 60);
        QTest::newRow("a map from the last run") << restarted << "measured now · whole disk 31 minutes ago";
        // Map and newest measurement have the same age here, so it is said once and the part about
        // the whole disk is left out.
        restarted.measured = {now.addSecs(-20)};
        restarted.mapMeasured = now.addSecs(-20);
        QTest::newRow("a map just measured") << restarted << "measured 20 seconds ago";
    }
    void storageMeasureLine()
    {
        QFETCH(diskText::MeasureState, state);
        QFETCH(QString, line);
        QCOMPARE(diskText::storageMeasureLine(state, QDateTime(QDate(2026, 12, 19), QTime(12, 0), Qt::UTC)), line);
    }

    void cards()
    {
        // No bytes and no browsers means no card, so callers have to check the result before using
        // it.
        QVERIFY(!diskText::adviceCard(0, 0));
        // Browsers alone are enough for a card. As soon as there are bytes to free, the next check
        // shows that the size takes the title.
        QCOMPARE(diskText::adviceCard(0, 1)->title, QString("Left-behind browsers"));
        QCOMPARE(diskText::adviceCard(2'500'000'000, 3)->title, QString("Recommended: free up 2.5 GB"));
        // The limit is 100 MB and includes it: one byte less gives no card, exactly 100,000,000
        // gives one.
        QVERIFY(!diskText::trashCard(99'999'999, true));
        QCOMPARE(diskText::trashCard(100'000'000, true),
                 std::optional(diskText::CardTexts{
                     "100 MB in the Trash", "This space comes back once the Trash is emptied.", "Empty Trash…"}));
        // The flag changes the button: true offers to empty the Trash, false just to open it.
        QCOMPARE(diskText::trashCard(100'000'000, false)->button, QString("Open Trash"));
        // The protected area offers any Trash that holds something.
        QCOMPARE(diskText::trashCard(2'000, true, 1)->title, QString("2 KB in the Trash"));
        // The third argument replaces the 100 MB limit. With 1, a Trash of 2 KB shows but an empty
        // one doesn't, and even a limit of 0 further down brings no card for 0 bytes.
        QVERIFY(!diskText::trashCard(0, true, 1));
        // A skip's reason in this desktop's words, before it is cut to the chip.
        QCOMPARE(diskText::freeChipLabel(FreeState::skipped("macOS refused, drag it to the Trash in Finder")),
                 QString("skipped: it could not be moved, move it to the Tr…"));
        QVERIFY(!diskText::trashCard(0, true, 0));
        // The question can be written for 0 bytes too. Whether it makes sense to ask is decided
        // elsewhere, for instance by the card being absent.
        QCOMPARE(diskText::emptyTrashQuestion(0),
                 (diskText::QuestionTexts{"Empty the Trash and free 0 B?",
                                          "This holds everything in the Trash, also what did not come from Tavrin. "
                                          "Afterwards nothing can be put back."}));
        // The verb changes along with the noun, "browser runs" and "browsers run", so adding an s
        // is not enough.
        QCOMPARE(diskText::browsersHeading(1), QString("1 automation browser runs without a session"));
        QCOMPARE(diskText::browsersHeading(2), QString("2 automation browsers run without a session"));
        QCOMPARE(diskText::levelWord(DiskLevel::knapp), QString("low"));
        QCOMPARE(diskText::snapshotLevel(DiskLevel::ok), QString("ok"));
        // A volume of size 0 still gives a complete text.
        QCOMPARE(diskText::freeOfTotal(0, 0), QString("0 B free of 0 B"));
    }

    // A skip that names a path says why first; the path is cut in its middle and the tool tip
    // holds the whole text.
    void skippedChip_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("chip");
        // The path has 42 characters. In the chips it keeps its first 8 and its last 19 around an
        // ellipsis, so the folder that matters, at the end, stays readable.
        const QString path = u"/home/ada/work/projects/game-of-life/build"_qs;
        // The reason comes in brackets after the path and moves to the front without them, then a
        // dash and the shortened path follow.
        QTest::newRow("a folder in use")
            << path + u" (a process works in it: node 4711)"_qs
            << u"skipped: a process works in it: node 4711 — /home/ad…/game-of-life/build"_qs;
        // The words before the path and the count after it both survive: the first joins the
        // reason, the second goes to the very end.
        QTest::newRow("part removed, more skipped")
            << u"not all removed: "_qs + path + u" (open in an editor) and 2 more"_qs
            << u"skipped: not all removed: open in an editor — /home/ad…/game-of-life/build and 2 more"_qs;
        // The 40 characters apply to the reason alone and end at "/usr/lib/nod". The path is
        // shortened separately, so a long reason can't push it out.
        QTest::newRow("a long reason is cut, the path still shows")
            << path + u" (a process works in it: node /usr/lib/node_modules/vite/bin/vite.js)"_qs
            << u"skipped: a process works in it: node /usr/lib/nod… — /home/ad…/game-of-life/build"_qs;
        QTest::newRow("a short path stays whole") << u"/tmp/x (in use)"_qs << u"skipped: in use — /tmp/x"_qs;
        // The reason runs from the first bracket after the path to the last one. Stopping at the
        // first closing bracket would lose the end of "(pid 12)".
        QTest::newRow("a reason with brackets of its own") << path
                + u" (held by vite (pid 12))"_qs << u"skipped: held by vite (pid 12) — /home/ad…/game-of-life/build"_qs;
        // Without a path there is nothing to rearrange, and the reason is shown as it came, with
        // no dash.
        QTest::newRow("no path") << u"active again"_qs << u"skipped: active again"_qs;
    }
    void skippedChip()
    {
        QFETCH(QString, reason);
        QFETCH(QString, chip);
        const FreeState skipped = FreeState::skipped(reason);
        QCOMPARE(diskText::freeChipLabel(skipped), chip);
        // The tool tip repeats the reason in its original order and full length, so whatever the
        // chip cuts can still be read. A state without a reason has an empty tip.
        QCOMPARE(diskText::freeChipTip(skipped), u"skipped: "_qs + reason);
        QCOMPARE(diskText::freeChipTip(FreeState::waiting()), QString());
    }

    // The question before left-behind browsers are stopped lists each one and says why it may go.
    void browserStopQuestion_data()
    {
        // Both the question and the button depend on the count: one browser is "this browser" with
        // "Stop", two are counted and get "Stop All".
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("one") << 1 << u"Stop this browser?"_qs << u"claude in shop — started 7 hours ago"_qs
                             << u"Stop"_qs;
        QTest::newRow("two") << 2 << u"Stop 2 browsers?"_qs
                             << u"claude in shop — started 7 hours ago\ncodex in atlas — started yesterday"_qs
                             << u"Stop All"_qs;
    }
    void browserStopQuestion()
    {
        QFETCH(int, count);
        QFETCH(QString, question);
        QFETCH(QString, lines);
        QFETCH(QString, confirm);
        // A fixed time makes the ages certain: seven hours earlier is 11:00 on the same day, and
        // one day earlier reads as "yesterday" instead of 24 hours.
        const QDateTime now(QDate(2026, 6, 10), QTime(18, 0), Qt::UTC);
        const std::vector<StorageAdvice::Browser> both{{101, now.addSecs(-7 * 3600), 300'000'000, u"claude in shop"_qs},
                                                       {102, now.addDays(-1), 200'000'000, u"codex in atlas"_qs}};
        // Takes the first count browsers. The rows use 1 and 2, and a larger number would read
        // past the end of the vector.
        const std::vector<StorageAdvice::Browser> browsers(both.begin(), both.begin() + count);
        // The whole question is compared at once. The lines keep the order of the input, and the
        // fixed explanation follows after a blank line whatever the count.
        QCOMPARE(BrowserStopQuestion::of(browsers, now),
                 std::optional(BrowserStopQuestion{
                     question,
                     lines
                         + u"\n\nAgents started them and left them open for at least 6 hours; no Claude or Codex "
                           "session runs above them. If an agent still needs one, it starts a new one."_qs,
                     confirm}));
        // With no browsers there is no question, so a caller can't show an empty dialog by
        // mistake.
        QCOMPARE(BrowserStopQuestion::of({}, now), std::nullopt);
    }

    void volumeSubtitle_data()
    {
        QTest::addColumn<qint64>("ready");
        QTest::addColumn<qint64>("idle");
        QTest::addColumn<QString>("line");
        // Parts with 0 bytes are left out along with their separator. With both at 0 just the free
        // space remains.
        QTest::newRow("plain") << qint64(0) << qint64(0) << "34.2 GB free of 494.4 GB";
        QTest::newRow("both") << qint64(12'800'000'000) << qint64(3'100'000'000)
                              << "34.2 GB free of 494.4 GB · 12.8 GB safe to remove · 3.1 GB probably unneeded";
        QTest::newRow("only idle") << qint64(0) << qint64(3'100'000'000)
                                   << "34.2 GB free of 494.4 GB · 3.1 GB probably unneeded";
    }
    void volumeSubtitle()
    {
        QFETCH(qint64, ready);
        QFETCH(qint64, idle);
        QFETCH(QString, line);
        QCOMPARE(diskText::volumeSubtitle({"v", "/", 34'200'000'000, 494'400'000'000}, ready, idle), line);
    }

    void adviceRow()
    {
        // The arguments are bytes, items and browsers. When all three are 0 there is no row.
        QVERIFY(!diskText::adviceRow(0, 0, 0));
        // Without bytes the title names no size, and the subtitle is made up of the browsers
        // alone.
        QCOMPARE(diskText::adviceRow(0, 0, 1),
                 std::optional(std::pair(QString("Recommended Cleanup"), QString("1 left-behind browser"))));
        QCOMPARE(diskText::adviceRow(0, 0, 2)->second, QString("2 left-behind browsers"));
        QCOMPARE(diskText::adviceRow(62'900'000, 1, 0)->second,
                 QString("1 item, only dormant things and what comes back"));
        // With bytes and browsers the size goes into the title, and the browsers are added to the
        // subtitle after the items.
        QCOMPARE(diskText::adviceRow(3'000'000'000, 4, 2),
                 std::optional(std::pair(QString("Recommended: Free Up 3 GB"),
                                         QString("4 items, only dormant things and what comes back · 2 left-behind "
                                                 "browsers"))));
    }

    // A recommendation of a gigabyte wins over the leftovers and opens the advice; the others
    // open the machine's page.
    void diskAlert_data()
    {
        // An offer holds the bytes of the leftovers, the project with the most of them if known,
        // and the bytes of the advice, in this order.
        QTest::addColumn<diskText::DiskAlertOffer>("offer");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("opens");
        const QString reminder = "Time to clear out old projects — “This Mac” shows which take the most space.";
        // With nothing to offer the alert still has a body, a general reminder, and still opens a
        // page.
        QTest::newRow("nothing offered") << diskText::DiskAlertOffer{} << reminder << "openDashboard";
        // The advice wins although its 2.4 GB are less than the 3 GB of leftovers. What counts is
        // that it reaches a gigabyte, not which number is larger.
        QTest::newRow("advice and leftovers")
            << diskText::DiskAlertOffer{3'000'000'000, QString("shop"), 2'400'000'000}
            << "Tavrin recommends freeing up 2.4 GB — all from dormant projects or throwaway data. One look, one "
               "confirmation."
            << "openAdvice";
        // 999,999,999 is one byte short of a gigabyte, so the advice is passed over and the
        // leftovers give the text.
        QTest::newRow("advice under a gigabyte, leftovers of a project")
            << diskText::DiskAlertOffer{3'000'000'000, QString("shop"), 999'999'999}
            << "Dormant projects hold 3 GB of build leftovers, most of all “shop”. Time to clear out?"
            << "openDashboard";
        // Without a project name the "most of all" part goes. A single byte is written out as "1
        // byte", unlike "0 B" elsewhere.
        QTest::newRow("leftovers without a project")
            << diskText::DiskAlertOffer{1, std::nullopt, 0}
            << "Dormant projects hold 1 byte of build leftovers. Time to clear out?"
            << "openDashboard";
    }
    void diskAlert()
    {
        QFETCH(diskText::DiskAlertOffer, offer);
        QFETCH(QString, body);
        QFETCH(QString, opens);
        const LocalNotification alert = diskText::diskAlert("Data", 5'000'000'000, offer);
        QCOMPARE(alert.title, QString("Storage is running low"));
        // The first line, with the volume and its free space, is the same for each offer. The
        // table covers just what comes after the line break.
        QCOMPARE(alert.body, "Data: only 5 GB free\n" + body);
        // A click on the alert and its single button carry the same key, so both lead to the same
        // place. The name of the key is the message, its value is just true.
        QCOMPARE(alert.clickData, (QVariantMap{{opens, true}}));
        QCOMPARE(alert.actions.size(), 1);
        QCOMPARE(alert.actions.front().key, opens);
    }

    void stoppedBrowsers()
    {
        // A failure is what gets reported: the first number, the browsers in question, isn't
        // mentioned, and the noun follows the number that failed.
        QCOMPARE(diskText::stoppedBrowsers(2, 1), QString("1 browser could not be stopped"));
        QCOMPARE(diskText::stoppedBrowsers(3, 2), QString("2 browsers could not be stopped"));
        // One success is told without a number. With 0 the counted plural is used.
        QCOMPARE(diskText::stoppedBrowsers(1, 0), QString("Automation browser stopped"));
        QCOMPARE(diskText::stoppedBrowsers(0, 0), QString("0 automation browsers stopped"));
    }
};

// As the class is declared in a .cpp, its moc output has to be included below, or the meta object
// that Qt Test uses to find the slots would be missing.
TAVRIN_TEST(DiskPartsTest)

#include "DiskPartsTest.moc"
