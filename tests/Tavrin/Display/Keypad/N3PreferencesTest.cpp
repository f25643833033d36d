/*
 * Pins how the stored settings become an N3Preferences value. Every table row goes through
 * fromJson, and one unusable part gives the full defaults rather than a partial reading. A later
 * slot spells those defaults out as literals, and the last one sends a value through save() and
 * load().
 */
#include "Tavrin/Display/Keypad/N3Preferences.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;

// The macro has to stand at global scope, outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(tavrin::N3Preferences)

namespace {

const QByteArray sixTiles = R"(["sessions","focus","todos","goals","mac","decisions"])";

QJsonValue storedJson(const QByteArray& text)
{
    // Text that doesn't parse turns into an empty object without complaint, so a row expecting the
    // defaults needs valid JSON to prove the point it is named for.
    return QJsonDocument::fromJson(text).object();
}

N3Preferences enabledWith(std::vector<N3Tile> tiles, QSet<int> discreet, N3Quick quick)
{
    return {true, std::move(tiles), std::move(discreet), quick};
}

} // namespace

// The stored form of the keypad's settings: read whole or not at all.
class N3PreferencesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedFormIsReadWholeOrFallsBack_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<N3Preferences>("expected");
        using enum N3Tile;
        // Keypad off and cleanup as the action. Rows that store enabled as true and still expect
        // this show that the good parts are dropped too.
        const N3Preferences defaults;
        QTest::newRow("all four keys") << "{\"enabled\":true,\"tiles\":" + sixTiles
                + ",\"discreet\":[2,4],\"quick\":\"today\"}"
                                       << enabledWith({sessions, focus, todos, goals, mac, decisions}, {2, 4},
                                                      N3Quick::today);
        // Wrapped in QByteArray because a bare literal would enter the table as a QString and not
        // fit the column.
        QTest::newRow("a repeated tile") << QByteArray(
            R"({"enabled":true,"tiles":["mac","mac","todos","goals","mac","focus"],"discreet":[],"quick":"trmnl"})")
                                         << enabledWith({mac, mac, todos, goals, mac, focus}, {}, N3Quick::trmnl);
        // Positions are not checked against the six keys: 7 is kept as stored.
        QTest::newRow("a position beyond the keys")
            << "{\"enabled\":false,\"tiles\":" + sixTiles + ",\"discreet\":[7],\"quick\":\"cleanup\"}"
            << N3Preferences{false, defaults.tiles, {7}, N3Quick::cleanup};
        QTest::newRow("an extra key") << "{\"enabled\":true,\"tiles\":" + sixTiles
                + ",\"discreet\":[],\"quick\":\"cleanup\",\"more\":1}"
                                      << enabledWith(defaults.tiles, {}, N3Quick::cleanup);
        QTest::newRow("no discreet") << "{\"enabled\":true,\"tiles\":" + sixTiles + ",\"quick\":\"today\"}" << defaults;
        // The count has to be exactly six; five and seven both give the defaults.
        QTest::newRow("five tiles") << QByteArray(
            R"({"enabled":true,"tiles":["mac","mac","mac","mac","mac"],"discreet":[],"quick":"today"})")
                                    << defaults;
        QTest::newRow("seven tiles") << QByteArray(
            R"({"enabled":true,"tiles":["mac","mac","mac","mac","mac","mac","mac"],"discreet":[],"quick":"today"})")
                                     << defaults;
        QTest::newRow("a tile in capitals") << QByteArray(
            R"({"enabled":true,"tiles":["Sessions","focus","todos","goals","mac","decisions"],"discreet":[],"quick":"today"})")
                                            << defaults;
        QTest::newRow("an unknown action")
            << "{\"enabled\":true,\"tiles\":" + sixTiles + ",\"discreet\":[],\"quick\":\"reboot\"}" << defaults;
        QTest::newRow("enabled as text") << "{\"enabled\":\"yes\",\"tiles\":" + sixTiles
                + ",\"discreet\":[],\"quick\":\"today\"}"
                                         << defaults;
        QTest::newRow("a position as text")
            << "{\"enabled\":true,\"tiles\":" + sixTiles + ",\"discreet\":[\"2\"],\"quick\":\"today\"}" << defaults;
        // 2.5 is refused as a position, not cut to 2.
        QTest::newRow("a fractional position")
            << "{\"enabled\":true,\"tiles\":" + sixTiles + ",\"discreet\":[2.5],\"quick\":\"today\"}" << defaults;
    }
    void storedFormIsReadWholeOrFallsBack()
    {
        QFETCH(QByteArray, stored);
        QFETCH(N3Preferences, expected);
        QCOMPARE(N3Preferences::fromJson(storedJson(stored)), expected);
    }

    void nothingStoredGivesTheDefaults()
    {
        // Undefined is what QJsonObject returns for a key that isn't there.
        const N3Preferences read = N3Preferences::fromJson(QJsonValue::Undefined);
        QCOMPARE(read.enabled, false);
        QCOMPARE(read.tiles,
                 (std::vector<N3Tile>{N3Tile::sessions, N3Tile::focus, N3Tile::todos, N3Tile::goals, N3Tile::mac,
                                      N3Tile::decisions}));
        QVERIFY(read.discreet.isEmpty());
        QCOMPARE(read.quick, N3Quick::cleanup);
    }

    void savedThenLoadedIsEqual()
    {
        // Each field differs from its default, so a load that fell back could not pass.
        const N3Preferences saved{
            true,
            {N3Tile::goals, N3Tile::goals, N3Tile::mac, N3Tile::todos, N3Tile::focus, N3Tile::sessions},
            {0, 5},
            N3Quick::trmnl};
        saved.save();
        QCOMPARE(N3Preferences::load(), saved);
    }
};

TAVRIN_TEST(N3PreferencesTest)
#include "N3PreferencesTest.moc"
