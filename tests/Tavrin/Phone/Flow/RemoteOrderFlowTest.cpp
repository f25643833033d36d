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
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aSpokenOrderIsConfirmedShownAndUndone()
    {
        // The orders decide on the user's projects: only the test bundle carries them out.
        RunningApp::Options options;
        options.program = QStringLiteral("Tavrin-rovivotest");
        options.repositories = {QStringLiteral("kiosk")};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QCOMPARE(app.lastState(QStringLiteral("zuruf.cloud")), QStringLiteral("aus"));
        QCOMPARE(app.lastState(QStringLiteral("remote.count")), QStringLiteral("0"));

        const ActionResult made = app.action(QStringLiteral("remoteOrder"),
                                             {{QStringLiteral("text"), QStringLiteral("park kiosk")}});
        QVERIFY2(made.success, qPrintable(made.message));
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
        QTest::qWait(400); // the window draws the page
        QVERIFY(!m_flow->screenshot(QStringLiteral("RemoteOrderFlow-report-done")).isNull());

        const ActionResult undone = app.action(QStringLiteral("remoteUndo"));
        QCOMPARE(undone.message, QStringLiteral("undone · Park kiosk? · Undone: kiosk is without a verdict again."));
        QTest::qWait(400);
        QVERIFY(!m_flow->screenshot(QStringLiteral("RemoteOrderFlow-report-undone")).isNull());
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(RemoteOrderFlowTest)
#include "RemoteOrderFlowTest.moc"
