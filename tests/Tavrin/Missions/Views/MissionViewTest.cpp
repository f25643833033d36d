/*
 * Puts a MissionView on screen over a MissionRig, which supplies the store, the runner, the
 * projects and the scripted Claude answers, then clicks its buttons and reads back texts,
 * visibility and mission state. Missions are stored before the view is built, and some tests also
 * let the runner work through them. That work goes on while the event loop turns, so its results
 * are awaited with QTRY macros instead of being compared at once. Where a test has both, the rig
 * is declared before the view, so it outlives the view that was given its store and runner. The
 * mood table and the typed-name dialog are tested without a rig.
 */
#include "Tavrin/Missions/Views/MissionView.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Missions/Views/MissionGateCard.h"
#include "Tavrin/Missions/Views/MissionStepRow.h"
#include "Tavrin/Missions/Views/RunConfirmationDialog.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/ProjectCache.h"
#include "tests/Tavrin/Missions/MissionRig.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::missions;

namespace {

// Returns null when no visible dialog turns up in time, and the caller has to check for that. The
// check is left to the caller because QVERIFY returns without a value and so cannot stand in a
// function that returns a pointer.
RunConfirmationDialog* openConfirmation(QWidget& view)
{
    RunConfirmationDialog* dialog = nullptr;
    // Searches again on each poll, since the dialog may not exist yet at the first one.
    const bool open = QTest::qWaitFor([&] {
        dialog = view.findChild<RunConfirmationDialog*>();
        return dialog && dialog->isVisible();
    });
    // A dialog that was found but never became visible counts as not opened, hence the null in
    // place of the pointer.
    return open ? dialog : nullptr;
}

} // namespace

// The mission tab as the user meets it: a plan to review and start, the run's progress, the gate
// card, the evidence folded under each step, and the confirmation with its typed name.
class MissionViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Takes one mission through ready, approval and done. Each stage compares pill, mascot and
    // footer together, as all three have to follow the same state.
    void aPlanIsReviewedStartedAndFollowedToItsEnd()
    {
        MissionRig rig;
        rig.claudeRules({claudeRule(u"STEP 1/2"_qs, done(u"make test: 3 passed"_qs)),
                         claudeRule(u"STEP 2/2"_qs, done(u"commit abc"_qs))});
        // Only the second step has an approval gate, so the first runs through without a stop and
        // the card appears for step 2.
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Tests"_qs), stepOf(u"Commit"_qs, MissionStep::Gate::Approval)}));
        MissionView view(rig.store(), rig.runner, rig.project(u"kiosk"_qs).id);
        view.resize(640, 560);
        view.show();
        QCOMPARE(view.goalText(), u"Ship 1.0"_qs);
        QCOMPARE(view.subtitleText(), u"kiosk"_qs);
        QCOMPARE(view.pillText(), u"ready"_qs);
        QCOMPARE(view.mascotMood(), MascotMood::waving);
        QCOMPARE(view.contentName(), u"mission"_qs);
        QCOMPARE(view.footerTexts(), (QStringList{u"Discard"_qs, u"Start Mission"_qs}));
        QCOMPARE(view.stepRows().size(), std::size_t(2));
        // Titles count from 1 while the rows count from 0: row 1 is "2. Commit".
        QCOMPARE(view.stepRows()[1]->titleText(), u"2. Commit"_qs);

        QTest::mouseClick(view.footerButton(u"Start Mission"_qs), Qt::LeftButton);
        RunConfirmationDialog* confirmation = openConfirmation(view);
        QVERIFY(confirmation);
        QVERIFY(!confirmation->nameField()); // an own local repository: no typed name
        QTest::mouseClick(confirmation->confirmButton(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(view.gateCard()->isVisible(), 20000);
        // Visible and enabled are awaited separately because the card can show before its button
        // is usable, and a click on a disabled button would be lost.
        QTRY_VERIFY_WITH_TIMEOUT(view.gateCard()->goOnButton()->isEnabled(), 20000); // once the loop waits
        QCOMPARE(view.pillText(), u"approval"_qs);
        QCOMPARE(view.mascotMood(), MascotMood::idea);
        QCOMPARE(view.gateCard()->heading(), u"Step 2 is waiting for approval"_qs);
        QCOMPARE(view.footerTexts(), (QStringList{u"In Background"_qs})); // the card's Cancel is the one
        // Only the beginning is compared, so the live line may go on after the turns. The count is
        // 2/20 here and 3/20 at the end: the approved step adds one turn.
        QVERIFY(view.liveText().startsWith(u"Step 2 is waiting for your approval. | Turns 2/20"_qs));
        QTest::mouseClick(view.gateCard()->goOnButton(), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(view.liveText(), u"Mission accomplished ✅ | Turns 3/20"_qs, 20000);
        QCOMPARE(view.pillText(), u"done"_qs);
        QCOMPARE(view.mascotMood(), MascotMood::thumbsup);
        QVERIFY(!view.gateCard()->isVisible());
        QCOMPARE(view.footerTexts(), (QStringList{u"Measure Maturity Again"_qs, u"Close"_qs}));
        QTest::mouseClick(view.footerButton(u"Close"_qs), Qt::LeftButton);
        // Close does not close a window here: it sets the project's main tab in the store back to
        // the overview.
        QCOMPARE(rig.store().state().mainTab, ProjectTab::Overview);
    }

    // Running and gated share a mood, and so do paused, failed, cancelled, planned and no mission
    // at all; only done has one to itself.
    void theMascotFollowsTheMissionsState_data()
    {
        QTest::addColumn<std::optional<Mission::State>>("state");
        QTest::addColumn<MascotMood>("mood");
        using State = Mission::State;
        QTest::newRow("no mission") << std::optional<State>() << MascotMood::waving;
        // std::optional(State::Planned) deduces std::optional<Mission::State>, the column's exact
        // type; a bare State would not match it.
        QTest::newRow("planned") << std::optional(State::Planned) << MascotMood::waving;
        QTest::newRow("running") << std::optional(State::Running) << MascotMood::idea;
        QTest::newRow("gated") << std::optional(State::Gated) << MascotMood::idea;
        QTest::newRow("paused") << std::optional(State::Paused) << MascotMood::waving;
        QTest::newRow("done") << std::optional(State::Done) << MascotMood::thumbsup;
        QTest::newRow("failed") << std::optional(State::Failed) << MascotMood::waving;
        QTest::newRow("cancelled") << std::optional(State::Cancelled) << MascotMood::waving;
    }
    void theMascotFollowsTheMissionsState()
    {
        QFETCH(std::optional<Mission::State>, state);
        QFETCH(MascotMood, mood);
        QCOMPARE(MissionView::moodFor(state), mood);
    }

    // The paused mission is written straight into the store and the runner is never started, so
    // the rows show what was stored and nothing changes them during the test.
    void theEvidenceUnfoldsUnderItsButton()
    {
        MissionRig rig;
        Mission mission = missionOf({stepOf(u"Tests"_qs), stepOf(u"Commit"_qs)});
        mission.state = State::Paused;
        mission.steps[0].status = Status::Red;
        // Only the first step gets evidence; the second is there to show the row without it.
        mission.steps[0].evidence = u"cargo build fails"_qs;
        rig.store(u"kiosk"_qs, mission);
        MissionView view(rig.store(), rig.runner, rig.project(u"kiosk"_qs).id);
        view.show();
        MissionStepRow& red = *view.stepRows()[0];
        QVERIFY(red.evidenceButton()->isVisible());
        // The text starts folded. isVisible is also false for children of a window that is not
        // shown, so the view has to be shown first for this to mean anything.
        QVERIFY(!red.evidenceText()->isVisible());
        QVERIFY(!view.stepRows()[1]->evidenceButton()->isVisible()); // no evidence, no button
        // The accessible name carries the step's number, counted from 1, so that the toggles of
        // several rows can be told apart without seeing them.
        QCOMPARE(red.evidenceButton()->accessibleName(), u"Toggle evidence for step 1"_qs);
        QTest::mouseClick(red.evidenceButton(), Qt::LeftButton);
        QVERIFY(red.evidenceText()->isVisible());
        QCOMPARE(red.evidenceText()->text(), u"cargo build fails"_qs);
        // A red step alone does not block resuming: the footer has no button for an interrupted
        // step.
        QCOMPARE(view.footerTexts(), (QStringList{u"Cancel"_qs, u"Resume"_qs}));
    }

    // However many steps there are and however small the tab, the gate card is wholly in view;
    // its Cancel asks first, and only the answer ends the mission.
    void theGateCardIsInViewAndItsCancelAsks()
    {
        MissionRig rig;
        std::vector<MissionStep> steps;
        // Eight parts and the push make nine rows, more than the smallest view is meant to show at
        // once.
        for (int n = 1; n <= 8; ++n)
            steps.push_back(stepOf(u"Part %1"_qs.arg(n)));
        steps.push_back(stepOf(u"Push"_qs, MissionStep::Gate::Approval));
        Mission mission = missionOf(std::move(steps));
        mission.state = State::Paused;
        // With the first eight steps green, the runner has only the push at index 8 left and
        // reaches its gate without any scripted answer.
        for (int n = 0; n < 8; ++n)
            mission.steps[n].status = Status::Green;
        rig.store(u"kiosk"_qs, mission);
        MissionView view(rig.store(), rig.runner, rig.project(u"kiosk"_qs).id);
        // The smallest size is the hard case for the layout, as the rows and the card compete for
        // the least height.
        view.resize(view.minimumSize());
        view.show();
        rig.runner.start();
        // Waits for the loop as well as the card: the card alone would not prove that a running
        // mission is there to be cancelled.
        QTRY_VERIFY_WITH_TIMEOUT(view.gateCard()->isVisible() && rig.runner.gateWaiting(), 20000);
        MissionGateCard& card = *view.gateCard();
        // visibleRegion leaves out what the card's ancestors clip, so it equals the whole
        // rectangle only when no edge is cut off, for example by a scroll area. It is retried
        // because the layout may still be settling.
        QTRY_COMPARE(card.visibleRegion().boundingRect(), card.rect());
        // Maps the card into the view's coordinates. Intersecting with the view leaves the
        // rectangle unchanged only if it lies wholly inside.
        QCOMPARE(QRect(card.mapTo(&view, QPoint(0, 0)), card.size()).intersected(view.rect()),
                 QRect(card.mapTo(&view, QPoint(0, 0)), card.size()));

        QTest::mouseClick(card.cancelButton(), Qt::LeftButton);
        Confirmation* question = nullptr;
        // The assignment inside the condition is intended: each retry looks the question up again
        // and keeps the pointer for the clicks below.
        QTRY_VERIFY((question = view.findChild<Confirmation*>()) && question->isVisible());
        QCOMPARE(rig.runner.activeMission()->state, State::Gated); // nothing ended yet
        // This is the question's own Cancel, which drops the request: the mission stays gated and
        // the loop goes on waiting.
        QTest::mouseClick(&question->cancelButton(), Qt::LeftButton);
        QCOMPARE(rig.runner.activeMission()->state, State::Gated);
        QVERIFY(rig.runner.gateWaiting());

        QTest::mouseClick(card.cancelButton(), Qt::LeftButton);
        // The visibility check matters more this time: the first question may still exist as a
        // hidden child, and it must not be taken for the new one.
        QTRY_VERIFY((question = view.findChild<Confirmation*>()) && question->isVisible());
        QTest::mouseClick(&question->confirmButton(), Qt::LeftButton);
        // Cancelling takes effect through the loop, so the run has to end before the final state
        // and the status line are read.
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Cancelled);
        QCOMPARE(rig.store().state().statusLine(), u"🎯 kiosk: mission cancelled"_qs);
    }

    // After a restart a mission that waited at a gate shows the card with "Resume", as no loop runs.
    void aGateAfterARestartOffersToResume()
    {
        MissionRig rig;
        Mission mission = missionOf({stepOf(u"Push"_qs, MissionStep::Gate::Approval)});
        // Mission and step are both stored as gated, and the runner is not started: this is the
        // state a restart finds.
        mission.state = State::Gated;
        mission.steps[0].status = Status::Gated;
        rig.store(u"kiosk"_qs, mission);
        MissionView view(rig.store(), rig.runner, rig.project(u"kiosk"_qs).id);
        view.show();
        QVERIFY(view.gateCard()->isVisible());
        QVERIFY(view.gateCard()->resumeButton()->isVisible());
        QVERIFY(!view.gateCard()->goOnButton()->isVisible());
    }

    void withoutAMissionThePlanWaitsForTheDeepAnalysis()
    {
        // No mission is stored for the project, so the view has to fall back to its empty content,
        // a general title, a blank pill and no footer.
        MissionRig rig;
        MissionView view(rig.store(), rig.runner, rig.project(u"kiosk"_qs).id);
        view.show();
        QCOMPARE(view.contentName(), u"empty"_qs);
        QCOMPARE(view.goalText(), u"Finalization Mission"_qs);
        QCOMPARE(view.pillText(), QString());
        QVERIFY(view.footerTexts().isEmpty());
        auto* plan = view.findChild<QPushButton*>();
        const auto buttons = view.findChildren<QPushButton*>();
        // The button is picked by its text because the view may hold several push buttons, and
        // findChild would give just the first one.
        const auto found = std::find_if(buttons.begin(), buttons.end(),
                                        [](QPushButton* button) { return button->text() == u"Plan Mission"_qs; });
        // Must come before the iterator is used: a failed QVERIFY leaves the test, so the end
        // iterator is never dereferenced below.
        QVERIFY(found != buttons.end() && plan);
        QVERIFY((*found)->isVisible());
        QVERIFY(!(*found)->isEnabled()); // the project has no measured dimensions yet
    }

    // A deep analysis stored without the maturity dimensions: the hint says why the plan waits.
    void aDeepAnalysisWithoutDimensionsIsNamedAsTheReason()
    {
        // The report has a score and a roadmap but is given no dimensions, so an analysis exists
        // and still cannot lead to a plan.
        MissionRig rig;
        ReEntryReport report;
        report.overallGemScore = 70;
        report.roadmap = std::vector<RoadmapItem>{{u"Ship 1.0"_qs, u"Tag it"_qs, std::nullopt, true}};
        const auto kiosk = rig.project(u"kiosk"_qs);
        rig.store().scanner()->storeAnalysis(kiosk, report, false, {ScanTier::Fast},
                                             ProjectScanner::fingerprint(kiosk.path));
        // The refresh is awaited so that the view is built only after the cache has taken in the
        // stored analysis.
        rig.fixture.await(rig.store().cache().refreshOne(kiosk));
        MissionView view(rig.store(), rig.runner, kiosk.id);
        view.show();
        QStringList shown;
        for (const KitLabel* label : view.findChildren<KitLabel*>())
            if (label->isVisibleTo(&view))
                shown << label->text();
        // On failure the message lists all labels that were shown, which tells a changed wording
        // from a missing hint.
        QVERIFY2(shown.contains(u"The last deep analysis measured no maturity dimensions — run it again to plan a "
                                "mission."_qs),
                 qPrintable(shown.join(u" | "_qs)));
    }

    // While one project's mission runs, another project's tab shows the running one.
    void anotherProjectsTabShowsTheMissionBeingDriven()
    {
        MissionRig rig;
        test::writeFile(rig.claude.dir() + u"/2.sleep"_qs, "2");
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"ok"_qs))});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        rig.runner.start();
        // Waits only until the single step is running, not for the end, because the view below has
        // to be built while the mission is being driven.
        QTRY_COMPARE_WITH_TIMEOUT(statuses(*rig.runner.activeMission()), u"running"_qs, 20000);
        // The view is given the id of atlas, yet subtitle and pill must come from the mission of
        // kiosk.
        MissionView other(rig.store(), rig.runner, rig.project(u"atlas"_qs).id);
        other.show();
        QCOMPARE(other.subtitleText(), u"kiosk"_qs);
        QCOMPARE(other.pillText(), u"running"_qs);
        // Lets the run finish before the rig is destroyed.
        QVERIFY(rig.runEnds());
    }

    // The name is compared as typed, neither trimmed nor folded in case: "My App " and "my app"
    // both leave the button disabled.
    void theTypedNameMustMatchExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("exact") << u"My App"_qs << true;
        QTest::newRow("trailing space") << u"My App "_qs << false;
        QTest::newRow("other case") << u"my app"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }
    void theTypedNameMustMatchExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QWidget parent;
        // Counts the calls instead of noting just one, so a callback that ran twice would fail as
        // well.
        int confirmed = 0;
        // The last value of the notice is true, which asks for the typed name; the name to match
        // is passed on its own and not read out of the message.
        RunConfirmationDialog* dialog = RunConfirmationDialog::ask(
            {u"Start Mission in “My App”?"_qs, u"Foreign repo — type the project name “My App” to confirm."_qs, true},
            u"My App"_qs, false, [&confirmed] { ++confirmed; }, parent);
        QVERIFY(dialog->nameField());
        QCOMPARE(dialog->nameField()->placeholderText(), u"Project name to confirm"_qs);
        QCOMPARE(dialog->confirmButton()->text(), u"Start Mission"_qs);
        dialog->nameField()->setText(typed);
        QCOMPARE(dialog->confirmButton()->isEnabled(), enabled);
        // click() does nothing on a disabled button, so the same line serves all rows: the count
        // is 1 for the exact name and 0 for the others.
        dialog->confirmButton()->click();
        QCOMPARE(confirmed, enabled ? 1 : 0);
    }
};

TAVRIN_TEST(MissionViewTest)

#include "MissionViewTest.moc"
