/*
 * Runs the built program through its bridge and follows an order given as text from the first
 * question to the undo. One fixture serves the whole class: `initTestCase` makes it, each test
 * starts its own app on it, and `cleanup` resets it so that no cards or callouts carry over. The
 * actions of the first test build on each other, since the answer needs the card the order left
 * and the undo needs the order carried out. Replies, published states and the page shown are
 * checked against one another.
 */
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// A spoken order in the real program: handed in through the bridge, confirmed, carried out,
// shown on the report's page of the remote orders and undone there.
class RemoteOrderFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest skips the tests when a check fails in here, so a fixture that is not ready gives one
    // failure and not one per test.
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aSpokenOrderIsConfirmedShownAndUndone()
    {
        QVERIFY2(m_flow->start(withKiosk()), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QCOMPARE(app.lastState(QStringLiteral("zuruf.cloud")), QStringLiteral("aus"));
        QCOMPARE(app.lastState(QStringLiteral("remote.count")), QStringLiteral("0"));

        const ActionResult made = app.action(QStringLiteral("remoteOrder"),
                                             {{QStringLiteral("text"), QStringLiteral("park kiosk")}});
        QVERIFY2(made.success, qPrintable(made.message));
        // The reply joins the card's state, its question and the choices with " · ", and the
        // choices with "|". The next action has to hand back one of these choices word for word.
        QCOMPARE(made.message, QStringLiteral("pending · Park kiosk? · Yes, park|No"));
        const ActionResult done = app.action(QStringLiteral("remoteAnswer"),
                                             {{QStringLiteral("choice"), QStringLiteral("Yes, park")}});
        QCOMPARE(done.message, QStringLiteral("done · Park kiosk? · kiosk is parked."));
        QVERIFY(app.waitForState(QStringLiteral("remote.last.state"),
                                 [](const QString& value) { return value == QStringLiteral("done"); }));

        QVERIFY(app.navigate(QStringLiteral("main"),
                             {{QStringLiteral("list"), QStringLiteral("bericht")},
                              {QStringLiteral("select"), QStringLiteral("bericht:fern")}})
                    .success);
        // The page of the remote orders, its order carried out.
        const auto outcome = [](const QString& text) { return test::named(QStringLiteral("outcome"), text); };
        // Navigation succeeding does not mean the page is drawn yet, so its title is waited for
        // before the picture is taken.
        QVERIFY(app.waitForNode(test::named(QStringLiteral("title"), QStringLiteral("Remote Orders"))));
        QVERIFY2(!m_flow->screenshotOf(QStringLiteral("RemoteOrderFlow-report-done"), outcome(u"kiosk is parked."_qs))
                      .isNull(),
                 qPrintable(m_flow->error()));

        const ActionResult undone = app.action(QStringLiteral("remoteUndo"));
        QCOMPARE(undone.message, QStringLiteral("undone · Park kiosk? · Undone: kiosk is without a verdict again."));
        QVERIFY2(!m_flow
                      ->screenshotOf(QStringLiteral("RemoteOrderFlow-report-undone"),
                                     outcome(u"Undone: kiosk is without a verdict again."_qs))
                      .isNull(),
                 qPrintable(m_flow->error()));
    }

    // An order one character past the cap on handed texts: refused whole with words, no callout
    // stored and no card made.
    void anOrderPastTheCapIsRefusedWhole()
    {
        QVERIFY2(m_flow->start(withKiosk()), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        // "park kiosk " has 11 characters, so 65,526 times b brings the text to 65,537. It still
        // begins like a valid order, which leaves its length as the reason for the refusal.
        const QString order = QStringLiteral("park kiosk ") + QString(65537 - 11, u'b');
        QCOMPARE(order.size(), 65537);

        const ActionResult made = app.action(QStringLiteral("remoteOrder"), {{QStringLiteral("text"), order}});
        QVERIFY(!made.success);
        QCOMPARE(made.message, QStringLiteral("Not captured — too long (65,537 characters, at most 65,536)"));
        // Both counts come from one snapshot and so describe the same moment.
        const QMap<QString, QString> snapshot = app.snapshot();
        QCOMPARE(snapshot.value(QStringLiteral("remote.count")), QStringLiteral("0"));
        QCOMPARE(snapshot.value(QStringLiteral("callouts")), QStringLiteral("0"));
    }

private:
    // The orders decide on the user's projects: only the test bundle carries them out.
    static RunningApp::Options withKiosk()
    {
        RunningApp::Options options;
        options.program = QStringLiteral("Tavrin-rovivotest");
        options.repositories = {QStringLiteral("kiosk")};
        return options;
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(RemoteOrderFlowTest)
#include "RemoteOrderFlowTest.moc"
