/*
 * Checks what the phone gate does with an action given to run(): run it at once, hold it behind a
 * sheet until the number is confirmed, or show a waiting alert and not run it. The kit's answers
 * come from a shared ViewScript and the gate's pauses go to a SteppedClock, so a test can choose
 * the stored status, keep the check open and read back what was asked. The check ends
 * asynchronously, so the tests wait for isChecking() to fall or for the sheet to show before they
 * judge.
 */
#include "QuillonKit/Access/QVNPhoneGate.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

class PhoneGateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theStoredStatusDecidesWhatHappensToTheAction_data()
    {
        QTest::addColumn<bool>("hasKit");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("ranAtOnce");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("alert");
        // The status here would ask for the sheet, yet the action runs: without a kit the status
        // does not matter.
        QTest::newRow("no kit") << false << u"required"_qs << 1 << false << false;
        QTest::newRow("verified") << true << u"verified"_qs << 1 << false << false;
        // An unknown status lets the action through like a verified one; it is required and
        // awaitingApproval that stop it.
        QTest::newRow("unknown") << true << u"unknown"_qs << 1 << false << false;
        QTest::newRow("required") << true << u"required"_qs << 0 << true << false;
        QTest::newRow("awaiting approval") << true << u"awaitingApproval"_qs << 0 << false << true;
    }

    void theStoredStatusDecidesWhatHappensToTheAction()
    {
        QFETCH(bool, hasKit);
        QFETCH(QString, status);
        QFETCH(int, ranAtOnce);
        QFETCH(bool, sheet);
        QFETCH(bool, alert);
        auto script = std::make_shared<ViewScript>();
        script->hasKit = hasKit;
        script->stored = {statusNamed(status)};
        auto clock = std::make_shared<SteppedClock>();
        QVNPhoneGate gate(scriptedCalls(script), steppedPacing(clock));
        int ran = 0;
        gate.run([&ran] { ++ran; });
        QTRY_VERIFY(!gate.isChecking());
        QCOMPARE(ran, ranAtOnce);
        QCOMPARE(gate.showSheet(), sheet);
        QCOMPARE(gate.showWaiting(), alert);
        // Only the stored status is asked for, never the service afresh.
        QCOMPARE(script->calls.filter(u"status:fresh"_qs).size(), 0);
    }

    void aHeldActionRunsAfterTheSheetClosesAndNeverAfterACancel_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("ran");
        // A confirmation makes one pause of 650 before the held action runs; a cancel makes none.
        QTest::addColumn<QList<qint64>>("pauses");
        QTest::newRow("confirmed") << true << 1 << QList<qint64>{650};
        QTest::newRow("cancelled or dismissed") << false << 0 << QList<qint64>{};
    }

    void aHeldActionRunsAfterTheSheetClosesAndNeverAfterACancel()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, ran);
        QFETCH(QList<qint64>, pauses);
        auto script = std::make_shared<ViewScript>();
        script->stored = {QVNPhoneStatus::required};
        auto clock = std::make_shared<SteppedClock>();
        QVNPhoneGate gate(scriptedCalls(script), steppedPacing(clock));
        int runs = 0;
        gate.run([&runs] { ++runs; });
        QTRY_VERIFY(gate.showSheet());
        // done() confirms, while sheetClosed() without it counts as a cancel. Both take the sheet
        // down at once, which is why the next check does not wait, but the action follows later.
        if (confirmed)
            gate.done();
        else
            gate.sheetClosed();
        QVERIFY(!gate.showSheet());
        // For the cancelled row this holds immediately, as runs is still 0; a late run would be
        // caught by the last comparison, after the queued calls are handled.
        QTRY_COMPARE(runs, ran);
        QCOMPARE(QList<qint64>(clock->pauses.begin(), clock->pauses.end()), pauses);
        // Whatever was held is gone: a later confirmation runs nothing.
        gate.done();
        // Handles what the second done() may have queued for the gate, so that a wrong second run
        // would show in the count below.
        QVERIFY(tavrin::test::handleQueuedCalls(&gate));
        QCOMPARE(runs, ran);
    }

    void aTapWhileTheCheckTheSheetOrTheAlertIsOutDoesNothing_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("sheet") << u"required"_qs;
        QTest::newRow("alert") << u"awaitingApproval"_qs;
    }

    void aTapWhileTheCheckTheSheetOrTheAlertIsOutDoesNothing()
    {
        QFETCH(QString, status);
        auto script = std::make_shared<ViewScript>();
        script->stored = {statusNamed(status)};
        // Keeps the status check unanswered, so that the second tap falls while the gate is still
        // checking.
        script->hold.closed = true;
        auto clock = std::make_shared<SteppedClock>();
        QVNPhoneGate gate(scriptedCalls(script), steppedPacing(clock));
        int first = 0;
        int second = 0;
        gate.run([&first] { ++first; });
        QVERIFY(gate.isChecking());
        gate.run([&second] { ++second; });
        script->hold.release();
        QTRY_VERIFY(!gate.isChecking());
        // This tap meets the open sheet or alert. One recorded call in all means that neither
        // ignored tap asked for the status.
        gate.run([&second] { ++second; });
        QCOMPARE(script->calls.size(), 1);
        // Both endings are sent whatever is showing. With the sheet, done() runs the first action
        // once; with the alert nothing is held, so first stays 0.
        gate.done();
        gate.alertClosed();
        QTRY_COMPARE(first, status == u"required"_qs ? 1 : 0);
        QCOMPARE(second, 0);
    }
};

TAVRIN_TEST(PhoneGateTest)
#include "PhoneGateTest.moc"
