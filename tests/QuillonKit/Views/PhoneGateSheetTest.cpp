/*
 * Tests how the phone gate and the sheet or alert in front of it work together. A test hands the
 * gate an action through tap(), and the stored status decides whether the sheet or the alert
 * opens. A confirmed number lets the held action run once the sheet is gone, while dismissing the
 * sheet drops it. The gate and its presenter share one script and one stepped clock, so pauses are
 * recorded in a single place.
 */
#include "QuillonKit/Views/QVNPhoneGateSheet.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

struct GateRig {
    std::shared_ptr<ViewScript> script = std::make_shared<ViewScript>();
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    QWidget host;
    std::unique_ptr<QVNPhoneGate> gate;
    QVNPhoneGateSheet* presenter = nullptr;
    int runs = 0;

    // The status is put into the script before the gate is built, so the gate cannot see any other
    // one.
    explicit GateRig(QVNPhoneStatus stored)
    {
        script->stored = {stored};
        gate = std::make_unique<QVNPhoneGate>(scriptedCalls(script), steppedPacing(clock));
        // The last argument stands in for opening a link. It reports success without starting a
        // browser.
        presenter = new QVNPhoneGateSheet(*gate, &host, scriptedCalls(script), steppedPacing(clock),
                                          [](const QUrl&) { return true; });
        host.resize(400, 300);
        host.show();
    }
    void tap()
    {
        // The counter tells whether and how often the gate let the action through.
        gate->run([this] { ++runs; });
    }
};

} // namespace

class PhoneGateSheetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void aConfirmationInTheSheetRunsTheHeldActionAfterItCloses()
    {
        GateRig rig(QVNPhoneStatus::required);
        // The stored status asks for a number, and this is the status found once the link step is
        // checked, so the sheet can end in success.
        rig.script->linkStatuses = {QVNPhoneStatus::verified};
        rig.tap();
        QTRY_VERIFY(rig.presenter->sheet() && rig.presenter->sheet()->isVisible());
        // While the sheet is open the action is held and has not run.
        QCOMPARE(rig.runs, 0);
        rig.presenter->sheet()->findChild<QPushButton*>(u"qvn_phone_primary"_qs)->click();
        QTRY_COMPARE(rig.runs, 1);
        // The last pause asked of the shared clock is 650. The value is pinned here, so changing
        // the pacing means changing this line.
        QCOMPARE(rig.clock->pauses.back(), 650);
        QTRY_VERIFY(!rig.presenter->sheet());
        QVERIFY(!rig.gate->showSheet());
    }

    void dismissingTheSheetDropsTheHeldAction_data()
    {
        QTest::addColumn<bool>("byCloseButton");
        QTest::newRow("close button") << true;
        QTest::newRow("dismissed by the system") << false;
    }

    // Both ways of leaving, the button and reject(), must end in the same state.
    void dismissingTheSheetDropsTheHeldAction()
    {
        QFETCH(bool, byCloseButton);
        GateRig rig(QVNPhoneStatus::required);
        rig.tap();
        QTRY_VERIFY(rig.presenter->sheet() && rig.presenter->sheet()->isVisible());
        QVERIFY(saveShot(*rig.presenter->sheet(), u"phone-gate-sheet"_qs));
        if (byCloseButton)
            rig.presenter->sheet()->findChild<QPushButton*>(u"qvn_phone_close"_qs)->click();
        else
            rig.presenter->sheet()->reject();
        QTRY_VERIFY(!rig.presenter->sheet());
        QVERIFY(!rig.gate->showSheet());
        // Tells the gate it is done after the dismissal. If the action were still held, this would
        // run it.
        rig.gate->done();
        // Handles what is queued for the gate, so a run that was merely postponed would be counted
        // before the comparison below.
        QVERIFY(tavrin::test::handleQueuedCalls(rig.gate.get()));
        QCOMPARE(rig.runs, 0);
    }

    void anAccountAwaitingApprovalSeesTheAlertAndItsOkClosesIt()
    {
        GateRig rig(QVNPhoneStatus::awaitingApproval);
        rig.tap();
        QTRY_VERIFY(rig.presenter->alert() && rig.presenter->alert()->isVisible());
        QMessageBox* alert = rig.presenter->alert();
        QCOMPARE(alert->windowTitle(), u"Not approved yet"_qs);
        QCOMPARE(alert->text(),
                 u"Your account is still waiting for approval. You can report as soon as you're approved."_qs);
        QVERIFY(saveShot(*alert, u"phone-gate-alert"_qs));
        // The alert pointer is not used after this click, as closing may delete the box. The
        // gate's own flag is awaited instead.
        alert->buttons().at(0)->click();
        QTRY_VERIFY(!rig.gate->showWaiting());
        QCOMPARE(rig.runs, 0);
    }
};

TAVRIN_TEST(PhoneGateSheetTest)
#include "PhoneGateSheetTest.moc"
