/*
 * Checks how a loop's rounds become display text: score cells with arrows, the landing address,
 * the source, dates and the line for the latest round. Scores and addresses are table-driven: a
 * _data slot supplies the rows, and the slot of the same name runs once for each row. The
 * remaining slots build rounds through one small helper and compare the finished strings. No state
 * is kept between slots, so their order does not matter.
 */
#include "Tavrin/Projects/RorarodorTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::RorarodorTexts;

namespace {

// The insight is derived from the date, so a produced line shows which round it came from: the
// date "2025-03-01" gives "insight 2025-03-01".
RorarodorRound loopRound(std::optional<qint64> number, const QString& source, bool live, const QString& date)
{
    RorarodorRound round;
    round.round = number;
    round.source = {source};
    round.live = live;
    round.date = date;
    round.insight = QStringLiteral("insight ") + date;
    return round;
}

} // namespace

class RorarodorTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scoreCells_data()
    {
        QTest::addColumn<int>("current"); // 0: absent
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("accessible");
        QTest::newRow("first round") << 4 << 0 << ""
                                     << "4"
                                     << "4 of 5";
        QTest::newRow("up") << 4 << 2 << "arrow.up"
                            << "4"
                            << "4 of 5, up";
        QTest::newRow("down") << 2 << 3 << "arrow.down"
                              << "2"
                              << "2 of 5, down";
        QTest::newRow("equal") << 3 << 3 << ""
                               << "3"
                               << "3 of 5";
        // With no current score there is no arrow even though an earlier 3 exists. The placeholder
        // is an en dash, so a hyphen would fail the comparison.
        QTest::newRow("absent") << 0 << 3 << ""
                                << "–"
                                << "no value";
        // The earlier 0 reaches the call as a missing value, so 5 against it is no rise and gets
        // no arrow.
        QTest::newRow("after an absent value") << 5 << 0 << ""
                                               << "5"
                                               << "5 of 5";
    }
    void scoreCells()
    {
        QFETCH(int, current);
        QFETCH(int, before);
        QFETCH(QString, arrow);
        QFETCH(QString, text);
        QFETCH(QString, accessible);
        // Turns the table's plain numbers into optionals. Since 0 means absent here, a real score
        // of 0 cannot be expressed in this table.
        const auto value = [](int v) { return v ? std::optional<qint64>(v) : std::nullopt; };
        const ScoreCell cell = scoreCell(value(current), value(before));
        QCOMPARE(cell.arrowSymbol, arrow);
        QCOMPARE(cell.text, text);
        QCOMPARE(cell.accessibleText, accessible);
    }

    void landing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("upper-case https") << "HTTPS://shop.example" << true;
        QTest::newRow("http") << "http://shop.example/x" << true;
        QTest::newRow("ftp") << "ftp://shop.example" << false;
        // An address without a scheme is refused; it is not completed to an https one.
        QTest::newRow("bare host") << "shop.example" << false;
        QTest::newRow("no url") << "::not a url::" << false;
    }
    void landing()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        Rorarodor loop;
        loop.landingUrl = address;
        QCOMPARE(landingUrl(loop).has_value(), shown);
        // A loop whose address was never set must give no value either.
        QVERIFY(!landingUrl(Rorarodor{}));
    }

    void sources()
    {
        const SourceCell testers = sourceCell(RorarodorRound::Source::quillonkit());
        QCOMPARE(testers.text, QStringLiteral("Real testers"));
        QCOMPARE(testers.symbol, QStringLiteral("person.2.fill"));
        QVERIFY(testers.emphasised);
        const SourceCell manual = sourceCell({QStringLiteral("manual")});
        QCOMPARE(manual.text, QStringLiteral("manual"));
        QCOMPARE(manual.symbol, QStringLiteral("sparkles"));
        QVERIFY(!manual.emphasised);
    }

    void datesCaptionsAndLatest()
    {
        QCOMPARE(axisCaption(RorarodorAxis::NextStep), QStringLiteral("Next\nstep"));
        // A date that cannot be read is shown as it stands, and a round that is not live gets " ·
        // preview" appended.
        QCOMPARE(dateText(loopRound(std::nullopt, QStringLiteral("brisolde"), false, QStringLiteral("someday"))),
                 QStringLiteral("someday · preview"));
        // Noon UTC falls on March 5 in zones from twelve hours behind to just under twelve ahead,
        // so a conversion to local time would rarely shift the expected day.
        QCOMPARE(
            dateText(loopRound(std::nullopt, QStringLiteral("brisolde"), true, QStringLiteral("2025-03-05T12:00:00Z"))),
            QStringLiteral("Mar 5, 2025"));
        Rorarodor loop;
        // Without rounds there is no line at all, which differs from an empty line.
        QCOMPARE(latestLine(loop), std::nullopt);
        loop.ideaId = QStringLiteral("abc");
        QCOMPARE(ideaText(loop), std::optional<QString>(QStringLiteral("MIREVO abc")));
        // The second round carries the earlier date, March 1 against March 5, yet it is the one
        // expected below. Picking the latest by date would therefore fail here.
        loop.rounds = {
            loopRound(std::nullopt, QStringLiteral("brisolde"), true, QStringLiteral("2025-03-05T12:00:00Z")),
            loopRound(7, QStringLiteral("quillonkit"), true, QStringLiteral("2025-03-01"))};
        QCOMPARE(latestLine(loop), std::optional<QString>(QStringLiteral("Round 7: insight 2025-03-01")));
    }
};

TAVRIN_TEST(RorarodorTextsTest)
#include "RorarodorTextsTest.moc"
