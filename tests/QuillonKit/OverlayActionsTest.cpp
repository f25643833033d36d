/*
 * Drives the overlay model through what a tester can choose and checks which kit calls, sheets,
 * panels and notices come of it. Each test builds an OverlayRig, whose scripts play the kit and
 * the phone gate and write down the calls they get. A chosen menu row acts only after a short held
 * pause, so the tests call choose() first, then afterRow(), and look at the outcome after that.
 * Peers are copied into the model when it is built, so a test that replaces one has to call
 * build() again, whereas the scripts are shared and can be changed later.
 */
#include "tests/QuillonKit/OverlayRig.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

class OverlayActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { beginOverlayTest(); }
    // QtTest runs this after each data row, and also when a failed check has returned early from
    // the test, so a changed language does not reach the next one.
    void cleanup() { endOverlayTest(); }

    void sendingCachedCrashesFilesThemAndCountsAgain_data()
    {
        QTest::addColumn<bool>("hasKit");
        QTest::newRow("with a kit") << true;
        QTest::newRow("without a kit") << false;
    }
    void sendingCachedCrashesFilesThemAndCountsAgain()
    {
        QFETCH(bool, hasKit);
        OverlayRig rig;
        rig.script->hasKit = hasKit;
        rig.script->crashes = 2;
        rig.model->choose(OverlayAction::sendCachedCrashes);
        // choose() alone calls nothing: the row's work waits for the pause that afterRow() ends.
        QVERIFY(rig.script->calls.isEmpty());
        rig.afterRow();
        // Filing comes before the recount, or the count would still include the crashes just sent.
        // mid(0, 2) lets further calls follow without checking them.
        if (hasKit)
            QCOMPARE(rig.script->calls.mid(0, 2), (QStringList{u"sendCrashes"_qs, u"crashes"_qs}));
        else
            QVERIFY(rig.script->calls.isEmpty());
    }

    void aFailedCaptureForTheAssistantSaysSo_data()
    {
        QTest::addColumn<bool>("captured");
        QTest::newRow("captured") << true;
        QTest::newRow("not captured") << false;
    }
    void aFailedCaptureForTheAssistantSaysSo()
    {
        QFETCH(bool, captured);
        OverlayRig rig;
        // The coroutine reads captured from the lambda object, not from its own frame, so the
        // stored callable has to stay alive until the task has ended.
        rig.peers.captureNoteDraft = [captured]() -> QCoro::Task<std::optional<QVNLiveNoteDraft>> {
            if (!captured)
                co_return std::nullopt;
            co_return QVNLiveNoteDraft::fromSnapshot(QJsonObject{{u"screen"_qs, u"main"_qs}});
        };
        rig.build({});
        rig.model->choose(OverlayAction::sendToAssistant);
        rig.afterRow();
        // A draft opens the note sheet and is kept in liveNote(). With nullopt both stay unset and
        // the notice appears instead, so the tester sees one or the other.
        QCOMPARE(rig.model->isOpen(OverlaySheet::liveNote), captured);
        QCOMPARE(rig.model->liveNote().has_value(), captured);
        QCOMPARE(rig.model->layers().notice(),
                 captured ? std::nullopt : std::optional<QString>(u"Could not capture the screen"_qs));
    }

    void theLiveLinkRowsNeedAKitThatOffersTheLink_data()
    {
        QTest::addColumn<bool>("hasKit");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("shown");
        QTest::newRow("offered") << true << true << true;
        QTest::newRow("not configured") << true << false << false;
        // The link is offered here, so it is the absent kit alone that removes the row.
        QTest::newRow("no kit") << false << true << false;
    }
    void theLiveLinkRowsNeedAKitThatOffersTheLink()
    {
        QFETCH(bool, hasKit);
        QFETCH(bool, offered);
        QFETCH(bool, shown);
        OverlayRig rig;
        rig.script->hasKit = hasKit;
        rig.script->liveLink = offered;
        int toggles = 0;
        rig.peers.liveToggle = [&toggles] { ++toggles; };
        rig.build({});
        rig.model->start();
        HeldClock::settle();
        const std::vector<OverlayMenuRow> rows = rig.model->menuRows();
        const bool found = std::any_of(rows.begin(), rows.end(), [](const OverlayMenuRow& row) {
            return row.action == OverlayAction::toggleLiveLink;
        });
        QCOMPARE(found, shown);
        if (shown) {
            rig.model->choose(OverlayAction::toggleLiveLink);
            rig.afterRow();
            QCOMPARE(toggles, 1);
        }
    }

    void theChecklistRowShowsThePanelAndLoadsIt()
    {
        OverlayRig rig;
        ChecklistTask task;
        task.id = u"t-1"_qs;
        task.title = u"Open the settings"_qs;
        task.steps = {u"Open"_qs, u"Close"_qs};
        // The rig's loader reads this list each time it is called, so it can be filled after the
        // model was built.
        rig.checklistTasks = {task};
        rig.model->shortcutToggleMenu();
        rig.model->choose(OverlayAction::checklist);
        // Choosing a row closes the menu at once, while the panel comes only after the held pause.
        QVERIFY(!rig.model->layers().expanded());
        rig.afterRow();
        QVERIFY(rig.model->layers().showsChecklist());
        // The panel's list was loaded from the checklist, and the menu now offers it with its count.
        QTRY_COMPARE(rig.model->checklist().tasks().size(), std::size_t(1));
        const std::vector<OverlayMenuRow> rows = rig.model->menuRows();
        QVERIFY(std::any_of(rows.begin(), rows.end(),
                            [](const OverlayMenuRow& row) { return row.label == u"What to test (1)"_qs; }));
        // The menu covers the panel while it is open, and gives it back when it closes.
        rig.model->shortcutToggleMenu();
        QVERIFY(!rig.model->layers().showsChecklist());
        rig.model->shortcutToggleMenu();
        QVERIFY(rig.model->layers().showsChecklist());
        rig.model->checklistSent(u"Passed"_qs);
        QCOMPARE(rig.model->layers().notice(), std::optional<QString>(u"Sent — Passed"_qs));
        rig.model->checklistClosed();
        QVERIFY(!rig.model->layers().showsChecklist());
    }

    void reportsGoThroughThePhoneGate_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("waiting");
        // In each row exactly one of opens, sheet and waiting is true: a verified or unknown
        // status lets the report through, the other two put up a gate view in its place.
        QTest::newRow("verified") << u"verified"_qs << true << false << false;
        QTest::newRow("unknown") << u"unknown"_qs << true << false << false;
        QTest::newRow("confirmation required") << u"required"_qs << false << true << false;
        QTest::newRow("awaiting approval") << u"awaitingApproval"_qs << false << false << true;
    }
    void reportsGoThroughThePhoneGate()
    {
        QFETCH(QString, status);
        QFETCH(bool, opens);
        QFETCH(bool, sheet);
        QFETCH(bool, waiting);
        OverlayRig rig;
        rig.gateScript->stored = {statusNamed(status)};
        rig.model->choose(OverlayAction::giveFeedback);
        rig.afterRow();
        QTRY_COMPARE(rig.model->isOpen(OverlaySheet::feedback), opens);
        QCOMPARE(rig.model->phoneGate().showSheet(), sheet);
        QCOMPARE(rig.model->phoneGate().showWaiting(), waiting);
        // A gate view that is up counts as an open sheet: the bug shortcut does nothing then.
        QCOMPARE(rig.model->anySheetOpen(), true);
        // Choosing feedback has been through the gate already, so the shortcut is measured against
        // this count and not against zero.
        const qsizetype checks = rig.gateScript->calls.size();
        rig.model->shortcutReportBug();
        HeldClock::settle();
        QCOMPARE(rig.gateScript->calls.size(), checks);
    }

    void reportsNeedAReadyTester()
    {
        OverlayRig rig;
        rig.setReady(false);
        // Long press, shortcut and menu row are three ways to a report, and without access each
        // has to stop before the gate is asked. afterRow() matters for the last one, whose work
        // would otherwise still be pending when the checks run.
        rig.model->longPress();
        rig.model->shortcutReportBug();
        rig.model->choose(OverlayAction::reportBug);
        rig.afterRow();
        QVERIFY(rig.gateScript->calls.isEmpty());
        QVERIFY(!rig.model->anySheetOpen());
    }
};

// The moc include has to come after the class: Q_OBJECT stands in a .cpp here, and the generated
// code needs the complete class.
TAVRIN_TEST(OverlayActionsTest)
#include "OverlayActionsTest.moc"
