/*
 * Checks how captured thoughts with a position become pins on a map and lines in the side list
 * beside it. A position is turned into the key of a grid cell, finds with the same key form one
 * pin, and the pins then feed the summary, the place lines and the callout lines. Positions and
 * ages are chosen so that cell borders, sorting and ties can be worked out by hand.
 */
#include "Tavrin/Callouts/ThoughtMap.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <limits>

using namespace tavrin;

namespace {

// A fixed moment in UTC from which the ages are counted back, so order and dates come out the same
// on every run.
const QDateTime mapNow(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// Always sets a place, so a test that needs a find without one has to reset it afterwards. A
// larger minutesAgo means an older find.
Find mapFind(const QString& raw, double latitude, double longitude, int minutesAgo,
             std::optional<QString> name = std::nullopt)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.capturedAt = mapNow.addSecs(-60 * minutesAgo);
    find.place = Find::Place{latitude, longitude, std::move(name)};
    return find;
}

// Lists the finds in the order the pin holds them, which lets a comparison check the sorting too.
QStringList rawsOf(const thoughtMap::Pin& pin)
{
    QStringList raws;
    for (const Find& find : pin.finds)
        raws << find.rawValue;
    return raws;
}

} // namespace

class ThoughtMapTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellKeys_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("key");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // The key is each coordinate times 750, rounded down: 52.5163 * 750 = 39387.2 and 13.3777
        // * 750 = 10033.3.
        QTest::newRow("north east") << 52.5163 << 13.3777 << u"39387,10033"_qs;
        // -33.9251 * 750 = -25443.8, which floor takes to -25444. Cutting off the decimals would
        // give -25443 and make the cells on both sides of zero share a number.
        QTest::newRow("south: floor rounds away from zero") << -33.9251 << 18.4232 << u"-25444,13817"_qs;
        QTest::newRow("on the origin") << 0.0 << 0.0 << u"0,0"_qs;
        // The limit itself is still valid: 180 * 750 = 135000.
        QTest::newRow("date line") << 0.0 << 180.0 << u"0,135000"_qs;
        // From here on the position is unusable and no key comes back, which cellKeys() reads as
        // an empty string.
        QTest::newRow("not a number") << nan << 13.0 << QString();
        QTest::newRow("infinite longitude") << 52.0 << inf << QString();
        QTest::newRow("latitude beyond the pole") << 90.5 << 13.0 << QString();
        QTest::newRow("longitude beyond the date line") << 10.0 << -181.0 << QString();
        QTest::newRow("huge") << 1e300 << 1e300 << QString();
    }

    void cellKeys()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, key);
        QCOMPARE(thoughtMap::cellKey(latitude, longitude).value_or(QString()), key);
    }

    void pinsGroupCellsAndSortByCountThenNewest()
    {
        // Listed out of order on purpose: neither the sequence of the pins nor that inside a pin
        // can come from the input.
        std::vector<Find> finds{
            mapFind(u"alone old"_qs, 48.1374, 11.5757, 300),
            mapFind(u"berlin a"_qs, 52.5163, 13.3777, 50, u"Brandenburg Gate"_qs),
            mapFind(u"no place"_qs, 0, 0, 1),
            mapFind(u"hamburg a"_qs, 53.5503, 9.9930, 10),
            mapFind(u"berlin b"_qs, 52.5165, 13.3779, 5), // about 30 m away: the same cell
            mapFind(u"hamburg b"_qs, 53.5504, 9.9931, 20),
            mapFind(u"broken"_qs, std::numeric_limits<double>::quiet_NaN(), 10, 2),
            mapFind(u"hamburg c"_qs, 53.5502, 9.9932, 30),
            mapFind(u"berlin c"_qs, 52.5164, 13.3778, 40),
        };
        // Index 2 is "no place". Left at 0, 0 it would count, since the origin is a valid cell.
        finds.at(2).place.reset();
        const std::vector<thoughtMap::Pin> pins = thoughtMap::pins(finds);
        // Nine finds give three pins: the one without a place and the one with a latitude that is
        // not a number are dropped.
        QCOMPARE(pins.size(), size_t(3));
        // Three and three: the newer newest callout first (berlin b, 5 minutes, over hamburg a, 10).
        QCOMPARE(rawsOf(pins.at(0)), (QStringList{u"berlin b"_qs, u"berlin c"_qs, u"berlin a"_qs}));
        // The three Hamburg positions share a cell as well: their latitudes times 750 all floor to
        // 40162 and their longitudes to 7494.
        QCOMPARE(rawsOf(pins.at(1)), (QStringList{u"hamburg a"_qs, u"hamburg b"_qs, u"hamburg c"_qs}));
        QCOMPARE(rawsOf(pins.at(2)), QStringList{u"alone old"_qs});
        // The pin sits at the mean of its finds, not at the middle of the cell.
        QCOMPARE(pins.at(0).latitude, (52.5165 + 52.5164 + 52.5163) / 3);
        QCOMPARE(pins.at(0).longitude, (13.3779 + 13.3778 + 13.3777) / 3);
        QCOMPARE(pins.at(0).id(), u"39387,10033"_qs);
        // 3 + 3 + 1 = 7, so the dropped finds are not counted here either.
        QCOMPARE(thoughtMap::summary(pins), u"7 thoughts in 3 places"_qs);
        // The newest callout names the place; without a name the mean position stands in.
        QCOMPARE(thoughtMap::placeLabel(pins.at(0)), u"52.516, 13.378"_qs);
        // Coordinates are rounded to three decimals: 11.5757 becomes 11.576.
        QCOMPARE(thoughtMap::placeLabel(pins.at(2)), u"48.137, 11.576"_qs);
    }

    void aCellEdgeSplitsNeighboursAndClosedCalloutsStay()
    {
        // 0.001° apart across the edge at 52.516 (= 39387/750): two pins.
        Find north = mapFind(u"north"_qs, 52.5165, 13.3777, 1, u"Pariser Platz"_qs);
        // 52.5155 * 750 = 39386.6 and 52.5165 * 750 = 39387.4, so the two fall into cells 39386
        // and 39387.
        Find south = mapFind(u"south"_qs, 52.5155, 13.3777, 2);
        south.status = Find::Status::Archived;
        // South is passed first but is a minute older, so with one find each the newer pin must
        // move to the front.
        const std::vector<thoughtMap::Pin> pins = thoughtMap::pins({south, north});
        QCOMPARE(pins.size(), size_t(2));
        QCOMPARE(rawsOf(pins.at(0)), QStringList{u"north"_qs});
        QCOMPARE(thoughtMap::placeLabel(pins.at(0)), u"Pariser Platz"_qs);
        QCOMPARE(rawsOf(pins.at(1)), QStringList{u"south"_qs});
        QCOMPARE(thoughtMap::summary({pins.at(0)}), u"1 thought in 1 place"_qs);
    }

    // The overview names each place with its newest callout and count; a picked place lists its
    // callouts, each opening its page.
    void sideLines_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<QString>("placeTitle");
        QTest::addColumn<QString>("newest");
        QTest::newRow("named place, titled callout")
            << std::optional(u"Gate idea"_qs) << u"Brandenburg Gate"_qs << u"Gate idea"_qs;
        QTest::newRow("no name, captured words") << std::optional<QString>() << u"52.516, 13.378"_qs << u"newer"_qs;
        // Stored before the cap or by another program: the side list lays out its start only.
        QTest::newRow("words of two million characters")
            << std::optional(QString(2'000'000, u'x')) << u"Brandenburg Gate"_qs << QString(300, u'x') + u"…"_qs;
    }
    void sideLines()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(QString, placeTitle);
        QFETCH(QString, newest);
        // One column drives two things: a row with a title also gives the newer find a place name,
        // and the row without one gets neither.
        const bool named = title.has_value();
        Find older = mapFind(u"older"_qs, 52.5163, 13.3777, 90);
        Find newer = mapFind(u"newer"_qs, 52.5164, 13.3778, 10,
                             named ? std::optional(u"Brandenburg Gate"_qs) : std::nullopt);
        newer.title = title;
        // The newest find of the three, yet its pin comes second, because two finds outrank one.
        Find far = mapFind(u"far"_qs, 38.72, -9.14, 5);
        const std::vector<thoughtMap::Pin> pins = thoughtMap::pins({older, newer, far});
        const std::vector<thoughtMap::SideLine> places = thoughtMap::placeLines(pins);
        QCOMPARE(places.size(), size_t(2));
        const thoughtMap::SideLine& gate = places.front();
        // The prefixes "place:" and "callout:" keep the keys of the two kinds of line apart.
        QCOMPARE(gate.key, u"place:"_qs + pins.front().id());
        QCOMPARE(gate.title, placeTitle);
        QCOMPARE(gate.detail, newest);
        QCOMPARE(gate.count, u"2"_qs);
        // A place line carries the pin's id and no route; a callout line below is the reverse.
        // Exactly one of the two is set.
        QCOMPARE(gate.place, std::optional(pins.front().id()));
        QCOMPARE(gate.calloutRoute, std::nullopt);

        const std::vector<thoughtMap::SideLine> callouts = thoughtMap::calloutLines(pins.front());
        QCOMPARE(callouts.size(), size_t(2));
        QCOMPARE(callouts.front().key, u"callout:"_qs + newer.id.toString(QUuid::WithoutBraces));
        // The callout line gets the same shortened text as the place line: 300 characters and an
        // ellipsis for the huge title.
        QCOMPARE(callouts.front().title, newest);
        QCOMPARE(callouts.back().title, u"older"_qs);
        // Only the date is compared; the time of day after it is left open. On failure the message
        // prints the actual text.
        QVERIFY2(callouts.back().detail.startsWith(u"Mar 10, 2026 at "_qs), qPrintable(callouts.back().detail));
        QCOMPARE(callouts.back().count, QString());
        QCOMPARE(callouts.back().place, std::nullopt);
        // The route has the id in upper case while the key has it in lower case, so one cannot be
        // built from the other by swapping the prefix.
        QCOMPARE(callouts.back().calloutRoute,
                 std::optional(u"find:"_qs + older.id.toString(QUuid::WithoutBraces).toUpper()));
    }

    void equalCaptureTimesKeepTheirOrder()
    {
        Find first = mapFind(u"first"_qs, 10, 10, 5);
        Find second = mapFind(u"second"_qs, 10, 10, 5);
        // Pins need a stable order for equal times, otherwise the finds of a place could change
        // position between two calls.
        QCOMPARE(rawsOf(thoughtMap::pins({first, second}).at(0)), (QStringList{u"first"_qs, u"second"_qs}));
    }
};

TAVRIN_TEST(ThoughtMapTest)
#include "ThoughtMapTest.moc"
