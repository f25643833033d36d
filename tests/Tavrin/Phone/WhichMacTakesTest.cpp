/*
 * Checks the rule by which several computers sharing one inbox agree, without talking to each
 * other, on who takes an item. The rows show the order of the tests: the item's project path
 * first, then a project named in its words, and last the smallest id among the computers seen
 * lately. Where a row is meant to prove an earlier test, the ids are mostly chosen so that the
 * last one would give the opposite answer.
 */
#include "Tavrin/Phone/WhichMacTakes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::ZurufIncoming)
Q_DECLARE_METATYPE(QList<tavrin::OtherMac>)

namespace {

// A fixed time passed into the calls, so that the limits can be tested to the second.
const QDateTime now(QDate(2026, 5, 2), QTime(12, 0), Qt::UTC);
// Sorts between "AAAA" and "CCCC", the ids of the others, so a row can make this computer win or
// lose by id.
const QString mine = QStringLiteral("BBBB");

WhichMacTakes::ThisMac thisMac()
{
    return {mine,
            {QStringLiteral("/home/me/kiosk"), QStringLiteral("/home/me/shared")},
            {{QStringLiteral("Kiosk"), QStringLiteral("/home/me/kiosk"), {}},
             {QStringLiteral("Shared"), QStringLiteral("/home/me/shared"), {}}}};
}

// Built from its age in seconds. Another computer is known by its folders' paths only, without
// project names or aliases.
OtherMac other(const QString& id, qint64 secondsAgo, QSet<QString> paths = {})
{
    return {id, QStringLiteral("other"), now.addSecs(-secondsAgo), std::move(paths)};
}

// Without a path the decision falls to the words and then to the ids.
ZurufIncoming item(const QString& text, std::optional<QString> projectPath = std::nullopt)
{
    ZurufIncoming incoming;
    incoming.text = text;
    incoming.projectPath = std::move(projectPath);
    return incoming;
}

} // namespace

class WhichMacTakesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decidesWhoTakesAnItem_data()
    {
        QTest::addColumn<ZurufIncoming>("incoming");
        QTest::addColumn<QList<OtherMac>>("others");
        QTest::addColumn<bool>("taken");
        const QString thought = QStringLiteral("buy milk");
        // Live, and ahead of this computer by id. A row that expects true against it must have
        // been decided by path or words.
        const OtherMac smallerLive = other(QStringLiteral("AAAA"), 30,
                                           {QStringLiteral("/home/o/Tide-Pool"), QStringLiteral("/home/me/shared")});

        QTest::newRow("no other computer") << item(thought) << QList<OtherMac>() << true;
        // At exactly 600 seconds the other no longer counts; at 599 it does, and its smaller id
        // wins.
        QTest::newRow("others not seen for ten minutes")
            << item(thought) << QList{other(QStringLiteral("AAAA"), 600)} << true;
        QTest::newRow("seen 599 s ago counts") << item(thought) << QList{other(QStringLiteral("AAAA"), 599)} << false;
        QTest::newRow("its own project, also listed elsewhere")
            << item(thought, QStringLiteral("/home/me/shared")) << QList{smallerLive} << true;
        // "CCCC" would lose by id, so the refusal can only come from the path.
        QTest::newRow("a project only another lists")
            << item(thought, QStringLiteral("/home/o/Tide-Pool"))
            << QList{other(QStringLiteral("CCCC"), 30, {QStringLiteral("/home/o/Tide-Pool")})} << false;
        // A path that no computer lists is ignored, and "kiosk" in the text then finds this
        // computer's project.
        QTest::newRow("a path nobody knows goes by the words")
            << item(QStringLiteral("park kiosk"), QStringLiteral("/gone")) << QList{smallerLive} << true;
        QTest::newRow("an order for one of its projects")
            << item(QStringLiteral("park kiosk")) << QList{smallerLive} << true;
        // "tide pool" matches the last folder of the path, "Tide-Pool", despite case and hyphen.
        QTest::newRow("an order naming another's folder")
            << item(QStringLiteral("park tide pool"))
            << QList{other(QStringLiteral("CCCC"), 30, {QStringLiteral("/home/o/Tide-Pool")})} << false;
        // "tide" is only part of the folder's name, which is not enough to hand the item over. The
        // ids decide, and "BBBB" comes before "CCCC".
        QTest::newRow("a mere prefix of another's folder goes by the id")
            << item(QStringLiteral("park tide"))
            << QList{other(QStringLiteral("CCCC"), 30, {QStringLiteral("/home/o/Tide-Pool")})} << true;
        // A valid order, but it names no project, so only the ids are left.
        QTest::newRow("a bare question goes by the id")
            << item(QStringLiteral("feierabend")) << QList{smallerLive} << false;
        QTest::newRow("this id sorts first") << item(thought) << QList{other(QStringLiteral("CCCC"), 30)} << true;
        QTest::newRow("a live id sorts first") << item(thought) << QList{smallerLive} << false;
        // An equal id is not a smaller one, so a list entry carrying this computer's own id does
        // not make it step back.
        QTest::newRow("the same id on both") << item(thought) << QList{other(mine, 30)} << true;
    }

    void decidesWhoTakesAnItem()
    {
        QFETCH(ZurufIncoming, incoming);
        QFETCH(QList<OtherMac>, others);
        QFETCH(bool, taken);
        QCOMPARE(WhichMacTakes::shouldTake(incoming, thisMac(), others, now), taken);
    }

    // A time that was never set asks for a refresh. Exactly 60 seconds is still fresh, 61 is not.
    void theListIsReadAgainAfterAMinute()
    {
        QVERIFY(WhichMacTakes::needsRefresh(QDateTime(), now));
        QVERIFY(!WhichMacTakes::needsRefresh(now.addSecs(-60), now));
        QVERIFY(WhichMacTakes::needsRefresh(now.addSecs(-61), now));
    }
};

TAVRIN_TEST(WhichMacTakesTest)
#include "WhichMacTakesTest.moc"
