/*
 * Runs a verification flow against scripted calls and checks where it comes to rest, which calls
 * it made and in what order, and when it reports `closed`. Each test fills a ViewScript, hands it
 * to the flow through scriptedCalls and keeps its own shared pointer, so it can change the script
 * or read the recorded calls while the flow lives. The checks go on after appeared() returns, so
 * the tests wait with the QTRY macros before they compare. Several tests stop the script's hold to
 * act in the middle of a check.
 */
#include "QuillonKit/Access/QVNVerificationFlow.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using FlowStep = QVNVerificationFlow::Step;

// Steps and optional steps travel as test data columns, which are stored in QVariant. The
// declarations have to stand at global scope and ahead of the first addColumn or QFETCH that uses
// these types.
Q_DECLARE_METATYPE(QVNVerificationFlow::Step)
Q_DECLARE_METATYPE(std::optional<QVNVerificationFlow::Step>)

namespace {

// The step the flow rests on, or none when it ended through `closed`.
std::optional<FlowStep> flowOutcome(const QVNVerificationFlow& flow, const QSignalSpy& closed)
{
    // The signal is asked first because the step alone can't show an ending: a flow that has
    // closed still returns a step, as the declined onboarding below shows with `invite`.
    if (!closed.isEmpty())
        return std::nullopt;
    return flow.step();
}

} // namespace

class VerificationFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row sets the script's state and names both the outcome and the full list of calls.
    // `fresh` answers the first status check and `stored` the one after the refresh, so the list
    // also shows where a path stops: with `required` as the fresh answer it ends there, with
    // neither a refresh nor a stored status.
    void firstAppearanceDecidesTheStep_data()
    {
        QTest::addColumn<bool>("hasKit");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<std::optional<QString>>("savedCode");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<FlowStep>>("expected");
        QTest::addColumn<QStringList>("calls");
        // Both are empty optionals with different meanings: `none` is a tester without a saved
        // code, `closes` an outcome without a step, which flowOutcome gives once `closed` was
        // emitted.
        const std::optional<QString> none;
        const std::optional<FlowStep> closes;
        const QString V = u"verified"_qs;
        const QString A = u"awaitingApproval"_qs;
        const QString R = u"required"_qs;
        const QString U = u"unknown"_qs;
        // Signed in and verified would otherwise lead to `ready`; without the kit not even
        // `settle` may be called.
        QTest::newRow("no kit closes at once") << false << true << none << V << V << closes << QStringList{};
        QTest::newRow("confirmed and approved")
            << true << true << none << V << V << std::optional(FlowStep::ready)
            << QStringList{u"settle"_qs, u"status:fresh:verified"_qs, u"refresh"_qs, u"status:stored:verified"_qs};
        QTest::newRow("phone not confirmed") << true << true << none << R << R << std::optional(FlowStep::phone)
                                             << QStringList{u"settle"_qs, u"status:fresh:required"_qs};
        QTest::newRow("awaiting approval") << true << true << none << A << A << std::optional(FlowStep::waiting)
                                           << QStringList{u"settle"_qs, u"status:fresh:awaitingApproval"_qs,
                                                          u"refresh"_qs, u"status:stored:awaitingApproval"_qs};
        QTest::newRow("unreachable without a stored approval")
            << true << true << none << U << U << std::optional(FlowStep::offline)
            << QStringList{u"settle"_qs, u"status:fresh:unknown"_qs, u"refresh"_qs, u"status:stored:unknown"_qs};
        // The fresh answer `awaitingApproval` carries the flow past the phone step, then the
        // stored answer after the refresh says `required`. The flow closes here and does not go
        // back to the phone step.
        QTest::newRow("required again after the check closes")
            << true << true << none << A << R << closes
            << QStringList{u"settle"_qs, u"status:fresh:awaitingApproval"_qs, u"refresh"_qs,
                           u"status:stored:required"_qs};
        QTest::newRow("no token, no saved code")
            << true << false << none << V << V << std::optional(FlowStep::invite) << QStringList{u"settle"_qs};
        QTest::newRow("no token, saved code works")
            << true << false << std::optional(u"kestrel-7"_qs) << V << V << std::optional(FlowStep::ready)
            << QStringList{u"settle"_qs, u"login:kestrel-7"_qs, u"status:fresh:verified"_qs, u"refresh"_qs,
                           u"status:stored:verified"_qs};
        // The script accepts kestrel-7 alone, so this login is recorded and refused. The flow
        // falls back to the invite without asking for a status, although both statuses say
        // `verified`.
        QTest::newRow("no token, saved code refused")
            << true << false << std::optional(u"old-code"_qs) << V << V << std::optional(FlowStep::invite)
            << QStringList{u"settle"_qs, u"login:old-code"_qs};
    }

    void firstAppearanceDecidesTheStep()
    {
        QFETCH(bool, hasKit);
        QFETCH(bool, signedIn);
        QFETCH(std::optional<QString>, savedCode);
        QFETCH(QString, fresh);
        QFETCH(QString, stored);
        QFETCH(std::optional<FlowStep>, expected);
        QFETCH(QStringList, calls);
        auto script = std::make_shared<ViewScript>();
        script->hasKit = hasKit;
        script->signedIn = signedIn;
        script->savedCode = savedCode;
        script->acceptedCode = u"kestrel-7"_qs;
        script->revalidated = {statusNamed(fresh)};
        script->stored = {statusNamed(stored)};
        script->access = QVNAccess::ready;
        QVNVerificationFlow flow(scriptedCalls(script));
        // The spy has to be in place before appeared(), or a close emitted inside that call would
        // go uncounted.
        QSignalSpy closed(&flow, &QVNVerificationFlow::closed);
        flow.appeared();
        // A close ends the wait even when a step was expected, so a wrong ending fails at the next
        // comparison and not after the whole timeout.
        QTRY_VERIFY(flowOutcome(flow, closed) == expected || !closed.isEmpty());
        QCOMPARE(flowOutcome(flow, closed), expected);
        // The whole list is compared, so an extra, absent or reordered call fails the row even
        // when the step is right.
        QCOMPARE(script->calls, calls);
        if (!expected) {
            QCOMPARE(closed.size(), 1);
            // The access handed over is the model's at that moment.
            QCOMPARE(closed.at(0).at(0).value<QVNAccess>(), QVNAccess::ready);
        }
    }

    // Every row starts from the phone step and differs in the event and the stored status.
    // Cancelling closes the flow even though its stored status, `verified`, would have led to
    // `ready` after phoneDone().
    void embeddedViewsAndTheNoticeMoveTheFlowOn_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<FlowStep>>("expected");
        const std::optional<FlowStep> closes;
        QTest::newRow("phone done, verified") << u"phoneDone"_qs << u"verified"_qs << std::optional(FlowStep::ready);
        QTest::newRow("phone done, awaiting approval")
            << u"phoneDone"_qs << u"awaitingApproval"_qs << std::optional(FlowStep::waiting);
        QTest::newRow("phone done, still required") << u"phoneDone"_qs << u"required"_qs << closes;
        QTest::newRow("phone cancelled") << u"phoneCancelled"_qs << u"verified"_qs << closes;
    }

    void embeddedViewsAndTheNoticeMoveTheFlowOn()
    {
        QFETCH(QString, event);
        QFETCH(QString, stored);
        QFETCH(std::optional<FlowStep>, expected);
        auto script = std::make_shared<ViewScript>();
        script->signedIn = true;
        script->revalidated = {QVNPhoneStatus::required};
        script->stored = {statusNamed(stored)};
        QVNVerificationFlow flow(scriptedCalls(script));
        QSignalSpy closed(&flow, &QVNVerificationFlow::closed);
        flow.appeared();
        // The event may only be sent once the phone step is reached, since it stands for what the
        // embedded phone view reports.
        QTRY_COMPARE(flow.step(), FlowStep::phone);
        if (event == u"phoneDone"_qs)
            flow.phoneDone();
        else
            flow.phoneCancelled();
        QTRY_VERIFY(flowOutcome(flow, closed) != std::optional(FlowStep::phone));
        QCOMPARE(flowOutcome(flow, closed), expected);
    }

    void onboardingSignInChecksAgainAndDecliningCloses()
    {
        auto script = std::make_shared<ViewScript>();
        script->revalidated = {QVNPhoneStatus::verified};
        script->stored = {QVNPhoneStatus::verified};
        QVNVerificationFlow flow(scriptedCalls(script));
        QSignalSpy closed(&flow, &QVNVerificationFlow::closed);
        flow.appeared();
        QTRY_COMPARE(flow.step(), FlowStep::invite);
        // Declining emits `closed` within the call and leaves the step at `invite`, so the same
        // flow can serve the second half of the test.
        flow.onboardingFinished(false);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(flow.step(), FlowStep::invite);

        script->signedIn = true;
        // With the hold closed the new checks can't finish, which keeps the flow at `checking`
        // long enough for the disappearance to fall in the middle of them.
        script->hold.closed = true;
        flow.onboardingFinished(true);
        QCOMPARE(flow.step(), FlowStep::checking);
        // Checks started after the onboarding are not the appearance's: a disappearance keeps them.
        flow.disappeared();
        script->hold.release();
        QTRY_COMPARE(flow.step(), FlowStep::ready);
        // A new spy starts at zero; `closed` already holds the signal from the declined
        // onboarding.
        QSignalSpy more(&flow, &QVNVerificationFlow::closed);
        flow.acknowledge();
        QCOMPARE(more.size(), 1);
    }

    // The hold stops the first check before its `settle` is recorded. Released after the
    // disappearance, that call still completes and is written down, but nothing follows it and the
    // step stays at `checking`. The second appearance starts from the beginning, which gives the
    // second `settle` and then the fresh status.
    void aDisappearanceDropsTheChecksItStartedAndTheNextAppearanceRunsThemAgain()
    {
        auto script = std::make_shared<ViewScript>();
        script->signedIn = true;
        script->revalidated = {QVNPhoneStatus::required};
        script->hold.closed = true;
        QVNVerificationFlow flow(scriptedCalls(script));
        flow.appeared();
        QVERIFY(script->calls.isEmpty());
        flow.disappeared();
        script->hold.release();
        QTRY_VERIFY(!script->calls.isEmpty());
        QCOMPARE(script->calls, QStringList{u"settle"_qs});
        QCOMPARE(flow.step(), FlowStep::checking);
        flow.appeared();
        QTRY_COMPARE(flow.step(), FlowStep::phone);
        QCOMPARE(script->calls, (QStringList{u"settle"_qs, u"settle"_qs, u"status:fresh:required"_qs}));
    }

    // Each row brings the flow to a different resting step; the one status serves as both the
    // fresh and the stored answer.
    void reappearingOnAStepPastCheckingStartsNoChecks_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("status");
        QTest::addColumn<FlowStep>("step");
        QTest::newRow("ready") << true << u"verified"_qs << FlowStep::ready;
        QTest::newRow("waiting") << true << u"awaitingApproval"_qs << FlowStep::waiting;
        QTest::newRow("offline") << true << u"unknown"_qs << FlowStep::offline;
        QTest::newRow("invite") << false << u"verified"_qs << FlowStep::invite;
        QTest::newRow("phone") << true << u"required"_qs << FlowStep::phone;
    }

    void reappearingOnAStepPastCheckingStartsNoChecks()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, status);
        QFETCH(FlowStep, step);
        auto script = std::make_shared<ViewScript>();
        script->signedIn = signedIn;
        script->revalidated = {statusNamed(status)};
        script->stored = {statusNamed(status)};
        QVNVerificationFlow flow(scriptedCalls(script));
        flow.appeared();
        QTRY_COMPARE(flow.step(), step);
        // The copy is taken once the step is reached, so a call made by the second appearance
        // would make the recorded list longer than it.
        const QStringList before = script->calls;
        flow.disappeared();
        flow.appeared();
        QCOMPARE(script->calls, before);
        QCOMPARE(flow.step(), step);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated .moc has to be included
// after it.
TAVRIN_TEST(VerificationFlowTest)
#include "VerificationFlowTest.moc"
