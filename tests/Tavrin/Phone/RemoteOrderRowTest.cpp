/*
 * Checks how a remote order appears as a row in the list: symbol, spoken words, outcome, origin
 * and whether it can be undone. The texts are tested on their own through a table, without a
 * widget. The widget test then clicks the real button and checks that the row passes on the id of
 * its card.
 */
#include "Tavrin/Phone/Views/RemoteOrderRow.h"
#include "PhoneMetaTypes.h"
#include "Tavrin/Phone/RemoteOrderRowText.h"
#include "tests/support/FindButton.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QtTest>

using namespace tavrin;

namespace {

// Builds a card for a row. The creation time is local, so the expected "2:05 PM" holds in whatever
// time zone the test runs.
RemoteOrderCard order(RemoteOrderVerb verb, RemoteOrderCard::State state, const QString& source,
                      std::optional<QString> result = std::nullopt)
{
    RemoteOrderCard card;
    card.id = QUuid::createUuid();
    card.verb = verb;
    card.said = QStringLiteral("park kiosk");
    card.source = source;
    card.createdAt = QDateTime(QDate(2026, 5, 2), QTime(14, 5)); // local time
    card.state = state;
    card.result = std::move(result);
    return card;
}

} // namespace

// The first test is fed from a table by its _data slot, the second builds the widgets directly.
class RemoteOrderRowTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsWhereTheOrderStands_data()
    {
        QTest::addColumn<RemoteOrderCard>("card");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("undo");
        using State = RemoteOrderCard::State;
        // The tail shared by the origins: 14:05 in twelve-hour form. The row's source name goes in
        // front of it.
        const QString when = QStringLiteral(" · May 2, 2026 at 2:05 PM");
        QTest::newRow("open from the watch")
            << order(RemoteOrderVerb::park, State::pending, QStringLiteral("watch")) << QStringLiteral("applewatch")
            << QStringLiteral("waiting for your yes") << QStringLiteral("Watch") + when << false;
        // A source that is not known is shown as it came, with the iPhone symbol. Choosing counts
        // as waiting just like pending.
        QTest::newRow("an unknown source")
            << order(RemoteOrderVerb::park, State::choosing, QStringLiteral("car")) << QStringLiteral("iphone")
            << QStringLiteral("waiting for your yes") << QStringLiteral("car") + when << false;
        // A carried-out order shows its result as the outcome. Parking can be undone, while the
        // pause in the next row cannot, though it is done as well.
        QTest::newRow("an executed park")
            << order(RemoteOrderVerb::park, State::done, QStringLiteral("share"), QStringLiteral("Kiosk is parked."))
            << QStringLiteral("iphone") << QStringLiteral("Kiosk is parked.") << QStringLiteral("iPhone") + when
            << true;
        QTest::newRow("an executed pause")
            << order(RemoteOrderVerb::pause, State::done, QStringLiteral("siri"), QStringLiteral("paused"))
            << QStringLiteral("iphone") << QStringLiteral("paused") << QStringLiteral("Siri") + when << false;
        // Neither waiting nor with a result, so the outcome stays empty, and an undone order
        // offers no second undo.
        QTest::newRow("undone") << order(RemoteOrderVerb::park, State::undone, QStringLiteral("watch"))
                                << QStringLiteral("applewatch") << QString() << QStringLiteral("Watch") + when << false;
    }

    void showsWhereTheOrderStands()
    {
        QFETCH(RemoteOrderCard, card);
        QFETCH(QString, symbol);
        QFETCH(QString, outcome);
        QFETCH(QString, origin);
        QFETCH(bool, undo);
        QCOMPARE(RemoteOrderRowText::symbol(card), symbol);
        QCOMPARE(RemoteOrderRowText::said(card), QStringLiteral("“park kiosk”"));
        QCOMPARE(RemoteOrderRowText::outcome(card), outcome);
        QCOMPARE(RemoteOrderRowText::origin(card), origin);
        QCOMPARE(RemoteOrderRowText::offersUndo(card), undo);
    }

    void undoAsksForTheCard()
    {
        const RemoteOrderCard done = order(RemoteOrderVerb::stopp, RemoteOrderCard::State::done,
                                           QStringLiteral("watch"));
        // Declared before the row, whose callback holds a reference to it, so the list outlives
        // the row.
        QList<QUuid> asked;
        RemoteOrderRow row(done, [&asked](const QUuid& id) { asked.append(id); });
        QPushButton* undo = test::findButton(row, QStringLiteral("Undo"));
        QVERIFY(undo);
        // click() calls the connected slots directly, so the id is in the list on the next line
        // without an event loop.
        undo->click();
        QCOMPARE(asked, QList<QUuid>{done.id});
        // A pending order has nothing to undo, so the row has no button and the empty callback is
        // not needed.
        RemoteOrderRow open(order(RemoteOrderVerb::stopp, RemoteOrderCard::State::pending, QStringLiteral("watch")),
                            {});
        QVERIFY(!test::findButton(open, QStringLiteral("Undo")));
        QCOMPARE(open.findChild<QLabel*>(QStringLiteral("outcome"))->text(), QStringLiteral("waiting for your yes"));
    }
};

TAVRIN_TEST(RemoteOrderRowTest)
#include "RemoteOrderRowTest.moc"
