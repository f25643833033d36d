/*
 * Drives QVNAppLinkModel through scripted calls and a stepped clock, so a fifteen-minute wait
 * needs no real waiting. Each test fills the script, has LinkRig build the model, starts a link
 * request or a wait, and then reads the step, the error text and the calls and pauses that were
 * recorded. Closing a hold on the script parks a call in flight, which lets a test close or
 * release the model before the answer arrives.
 */
#include "QuillonKit/Access/QVNAppLinkModel.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/QuillonKit/SteppedPacing.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using LinkStep = QVNAppLinkModel::Step;

Q_DECLARE_METATYPE(QVNAppLinkModel::Step)

namespace {

struct LinkRig {
    std::shared_ptr<ViewScript> script = std::make_shared<ViewScript>();
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    int verified = 0;
    // Declared last and therefore destroyed first, while the counter that its callback reaches
    // through `this` still exists.
    std::unique_ptr<QVNAppLinkModel> model;

    void make()
    {
        model = std::make_unique<QVNAppLinkModel>(scriptedCalls(script), steppedPacing(clock));
        model->setOnVerified([this] { ++verified; });
    }
    // Runs makeLink() to its end by spinning the event loop. On a timeout it has to abort: the
    // coroutine holds references to `made` and `ended`, and returning would leave it writing to
    // dead locals.
    std::optional<QVNAppLink> link()
    {
        std::optional<QVNAppLink> made;
        bool ended = false;
        auto run = [](QVNAppLinkModel* m, std::optional<QVNAppLink>& out, bool& end) -> QCoro::Task<> {
            auto making = m->makeLink();
            out = co_await making;
            end = true;
        };
        run(model.get(), made, ended);
        if (!QTest::qWaitFor([&] { return ended; }))
            qFatal("the link request did not end");
        return made;
    }
    // Counts the log entries that contain "wait:", so link requests do not add to it.
    int checks() const { return int(script->calls.filter(u"wait:"_qs).size()); }
};

} // namespace

class AppLinkModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The two decisive answers end differently: verified closes the model and fires the callback
    // but leaves the step at waiting, while awaitingApproval moves the step and keeps the model
    // open without a callback.
    void theWaitEndsOnTheFirstDecisiveStatus_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<LinkStep>("step");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("verifiedCalls");
        QTest::addColumn<int>("checks");
        QTest::newRow("verified on the third check")
            << QStringList{u"required"_qs, u"unknown"_qs, u"verified"_qs} << LinkStep::waiting << true << 1 << 3;
        QTest::newRow("awaiting approval on the second check")
            << QStringList{u"unknown"_qs, u"awaitingApproval"_qs} << LinkStep::awaitingApproval << false << 0 << 2;
    }

    void theWaitEndsOnTheFirstDecisiveStatus()
    {
        QFETCH(QStringList, answers);
        QFETCH(LinkStep, step);
        QFETCH(bool, closed);
        QFETCH(int, verifiedCalls);
        QFETCH(int, checks);
        LinkRig rig;
        rig.script->linkStatuses.clear();
        for (const QString& answer : answers)
            rig.script->linkStatuses.push_back(statusNamed(answer));
        rig.make();
        rig.model->startWaiting();
        QTRY_COMPARE(rig.checks(), checks);
        QCOMPARE(rig.model->step(), step);
        QCOMPARE(rig.model->isClosed(), closed);
        QCOMPARE(rig.verified, verifiedCalls);
        QVERIFY(!rig.model->error());
        // The first check comes one pause of two seconds after the wait starts.
        QCOMPARE(rig.clock->pauses.front(), 2000);
    }

    void fifteenMinutesWithoutAnAnswerEndTheWaitWithTheTimeOutText()
    {
        LinkRig rig;
        rig.script->linkStatuses = {QVNPhoneStatus::required, QVNPhoneStatus::unknown};
        rig.make();
        rig.model->startWaiting();
        // The step is start before a wait as well, so the clock and the check count below are what
        // prove that a whole wait ran.
        QTRY_COMPARE(rig.model->step(), LinkStep::start);
        QCOMPARE(rig.clock->now, 900'000);
        // One check per pause of 2,000 ms: 900,000 / 2,000 = 450. Neither scripted answer is
        // decisive, so only the time limit can end the loop.
        QCOMPARE(rig.checks(), 450);
        QCOMPARE(rig.model->error(), std::optional(u"No confirmation arrived. Please try again."_qs));
        QVERIFY(!rig.model->isClosed());
        // A new press asks for a new link and clears the text.
        QVERIFY(rig.link());
        QVERIFY(!rig.model->error());
    }

    // The caller sees a failure as an empty result, and the reason is found only in error().
    void aFailedLinkRequestShowsTheFailureTextAndLeavesTheButtonsUsable()
    {
        LinkRig rig;
        rig.script->linkFails = true;
        rig.make();
        QVERIFY(!rig.link());
        QCOMPARE(rig.model->error(), std::optional(u"No connection. Please try again in a moment."_qs));
        QVERIFY(!rig.model->busy());
        QCOMPARE(rig.model->step(), LinkStep::start);
    }

    void aSecondRequestWhileOneRunsAndARequestOverrunByClosingGiveNoLink()
    {
        LinkRig rig;
        rig.script->hold.closed = true;
        rig.make();
        std::optional<QVNAppLink> first;
        bool ended = false;
        auto run = [](QVNAppLinkModel* m, std::optional<QVNAppLink>& out, bool& end) -> QCoro::Task<> {
            auto making = m->makeLink();
            out = co_await making;
            end = true;
        };
        run(rig.model.get(), first, ended);
        QVERIFY(rig.model->busy());
        // With the hold open, a second request that got through would not park, so its empty
        // result has to come from the model's own busy check.
        rig.script->hold.closed = false;
        QVERIFY(!rig.link());
        QCOMPARE(rig.script->calls, QStringList{u"link"_qs});
        // Closing comes before the release, so the first answer reaches a closed model: its link
        // is dropped, yet busy() must still be cleared.
        rig.model->close();
        rig.script->hold.release();
        QTRY_VERIFY(ended);
        QVERIFY(!first);
        QVERIFY(!rig.model->busy());
        // A closed model asks for nothing more and never waits.
        QVERIFY(!rig.link());
        rig.model->startWaiting();
        QCOMPARE(rig.model->step(), LinkStep::start);
        QCOMPARE(rig.script->calls, QStringList{u"link"_qs});
    }

    void aCheckOnlyRunsWhileWaitingAndOneAtATime_data()
    {
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<int>("expected");
        QTest::newRow("at start") << false << 0;
        QTest::newRow("while waiting") << true << 1;
    }

    void aCheckOnlyRunsWhileWaitingAndOneAtATime()
    {
        QFETCH(bool, waiting);
        QFETCH(int, expected);
        LinkRig rig;
        rig.script->linkStatuses = {QVNPhoneStatus::required};
        rig.make();
        rig.script->waitHold.closed = true;
        // The poll loop's first check parks on the hold; more checks meanwhile return at once.
        if (waiting)
            rig.model->startWaiting();
        rig.model->check();
        rig.model->check();
        // Closed first, so the loop ends on the parked answer.
        rig.model->close();
        rig.script->waitHold.release();
        QTRY_COMPARE(rig.checks(), expected);
        // A row that expects 0 passes the line above at once. Handling the queued calls gives a
        // surplus check time to show up before the count is compared again.
        QVERIFY(tavrin::test::handleQueuedCalls(&rig.script->waitHold));
        QCOMPARE(rig.checks(), expected);
    }

    void aReleasedModelEndsItsPollLoop()
    {
        LinkRig rig;
        // This answer is not decisive, so a living model would go on polling, and only the release
        // can explain the loop's end.
        rig.script->linkStatuses = {QVNPhoneStatus::required};
        rig.make();
        rig.script->waitHold.closed = true;
        rig.model->startWaiting();
        rig.model.reset();
        // The answer in flight still arrives; no pause and no check follow it.
        rig.script->waitHold.release();
        QTRY_COMPARE(rig.checks(), 1);
        QVERIFY(tavrin::test::handleQueuedCalls(&rig.script->waitHold));
        QCOMPARE(rig.checks(), 1);
        QCOMPARE(rig.clock->pauses.size(), size_t(1));
    }
};

TAVRIN_TEST(AppLinkModelTest)
#include "AppLinkModelTest.moc"
