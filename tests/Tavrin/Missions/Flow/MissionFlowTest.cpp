#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

QJsonObject rule(const QString& stdinHas, const QString& result)
{
    return {{"stdinHas", stdinHas}, {"result", result}};
}

QString verdict(const QString& evidence)
{
    return u"Done.\n{\"status\":\"done\",\"evidence\":\""_qs + evidence + u"\"}"_qs;
}

const QString plan =
    u"{\"goal\":\"Ship kiosk 1.0\",\"dimension_key\":\"release\",\"steps\":["
    "{\"title\":\"Run the tests\",\"instruction\":\"Run make test\",\"done_when\":\"all pass\"},"
    "{\"title\":\"Push the tag\",\"instruction\":\"git push --tags\",\"done_when\":\"tag on the remote\","
    "\"gate\":\"approval\"},"
    "{\"title\":\"Commit the state\",\"instruction\":\"commit with mission:\",\"done_when\":\"clean tree\"}]}"_qs;

QString missionState(RunningApp& app)
{
    return app.action(u"missionStatus"_qs, {}).output.value(u"state"_qs);
}

// The runner's mission once it is in `state`, or the state it was last seen in: a wait by the
// clock, as each reading is a trip to a program that a busy machine slows.
QString stateOnceIn(RunningApp& app, const QString& state, int timeoutMs = 30000)
{
    QString seen;
    (void)QTest::qWaitFor([&] { return (seen = missionState(app)) == state; }, timeoutMs);
    return seen;
}

// The project's record once it holds the mission in `state`, or as it last read: the runner
// shows a change before its write to the record has landed.
ActionResult storedOnceIn(RunningApp& app, const QString& state, int timeoutMs = 20000)
{
    ActionResult stored;
    (void)QTest::qWaitFor(
        [&] {
            stored = app.action(u"missionStatus"_qs, {{u"project"_qs, u"kiosk"_qs}});
            return stored.message == u"mission: "_qs + state;
        },
        timeoutMs);
    return stored;
}

// The gate's Approve once the loop waits there and takes a decision: before, the gate shows but
// its buttons are off, and a decision is not taken.
bool approvalTaken(RunningApp& app)
{
    return app
        .waitForNode([](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label == u"Approve"_qs && node.enabled;
        })
        .has_value();
}

} // namespace

// A mission through the real program and the fake Claude Code: planned from the project's
// facts, shown on the project's mission tab, started, stopped at its approval gate, approved and
// run to its end, each step stored in the project's record.
class MissionFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;

    // The test bundle on one repository, the fake Claude Code planning and doing its steps.
    RunningApp& prepareKiosk()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"kiosk"_qs};
        RunningApp& app = m_flow->prepare(options);
        const QJsonArray rules{
            rule(u"FINALIZATION MISSION"_qs, plan), rule(u"STEP 1/3"_qs, verdict(u"make test: 12 passed"_qs)),
            rule(u"STEP 2/3"_qs, verdict(u"v1.0 on origin"_qs)), rule(u"STEP 3/3"_qs, verdict(u"commit 1a2b3c"_qs))};
        test::writeFile(app.claudeScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
        return app;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aMissionIsPlannedReviewedApprovedAndAccomplished()
    {
        RunningApp& app = prepareKiosk();
        QVERIFY2(app.start(), qPrintable(app.error()));

        const ActionResult planned = app.action(u"missionGenerate"_qs, {{u"project"_qs, u"kiosk"_qs}});
        QVERIFY2(planned.success, qPrintable(planned.message));
        QCOMPARE(planned.output.value(u"steps"_qs), u"3"_qs);
        QCOMPARE(planned.output.value(u"state"_qs), u"planned"_qs);

        // Nothing waits for a decision yet: an approval is refused, not sent.
        const ActionResult early = app.action(u"missionApprove"_qs, {});
        QVERIFY(!early.success);
        QCOMPARE(early.message, u"no gate is waiting"_qs);

        const NavigationResult opened = app.navigate(u"mission"_qs, {{u"project"_qs, u"kiosk"_qs}});
        QVERIFY2(opened.success, qPrintable(opened.message));
        QCOMPARE(opened.message, u"opened mission monitor: kiosk"_qs);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Review the plan — then start it deliberately"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"2. Push the tag"_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"mission-flow-planned"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        const ActionResult started = app.action(u"missionStart"_qs, {});
        QCOMPARE(started.message, u"missionStart sent"_qs);
        QCOMPARE(stateOnceIn(app, u"gated"_qs), u"gated"_qs);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Step 2 is waiting for approval"_qs)));
        QVERIFY(approvalTaken(app));
        if (const QString failed = m_flow->picturesAtBothSizes(u"mission-flow-gate"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        QCOMPARE(app.action(u"missionApprove"_qs, {}).message, u"missionApprove sent"_qs);
        QCOMPARE(stateOnceIn(app, u"done"_qs), u"done"_qs);
        const ActionResult status = storedOnceIn(app, u"done"_qs);
        QCOMPARE(status.message, u"mission: done"_qs); // as stored in the project's record
        QCOMPARE(status.output.value(u"steps"_qs), u"3/3"_qs);
        QCOMPARE(status.output.value(u"turnsUsed"_qs), u"4"_qs);
        QCOMPARE(status.output.value(u"step.2"_qs), u"green"_qs);
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Measure Maturity Again"_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"mission-flow-done"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
    }

    // At its gate the mission's one Cancel asks first; kept, the gate still waits; cancelled,
    // no further step runs, and the status line and the record say the mission was cancelled.
    void aMissionAtItsGateIsCancelledOnlyAfterTheQuestion()
    {
        RunningApp& app = prepareKiosk();
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.action(u"missionGenerate"_qs, {{u"project"_qs, u"kiosk"_qs}}).success);
        QVERIFY(app.navigate(u"mission"_qs, {{u"project"_qs, u"kiosk"_qs}}).success);
        QCOMPARE(app.action(u"missionStart"_qs, {}).message, u"missionStart sent"_qs);
        QCOMPARE(stateOnceIn(app, u"gated"_qs), u"gated"_qs);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Step 2 is waiting for approval"_qs)));
        // The status line names the gate, no longer the step that ran before it.
        QVERIFY2(app.waitForState(u"status"_qs, test::valueIs(u"🎯 kiosk: step 2 is waiting for your approval"_qs)),
                 qPrintable(app.lastState(u"status"_qs)));

        const auto question = test::labelled(u"text"_qs, u"Cancel the whole mission?"_qs);
        QVERIFY(app.clickUntil(test::labelled(u"button"_qs, u"Cancel Mission…"_qs),
                               [&app, &question] { return app.waitForNode(question, 3000).has_value(); }));
        if (const QString failed = m_flow->picturesAtBothSizes(u"mission-flow-cancel-question"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
        // Kept: the question goes and the gate still waits. The question is a window of its own,
        // which the display may not have mapped yet where the window says it stands: a click is
        // made again until it took.
        const auto gone = [&app, &question] {
            return QTest::qWaitFor([&app, &question] { return !test::shows(app, question); }, 10000);
        };
        QVERIFY(app.clickUntil(test::labelled(u"button"_qs, u"Keep the Mission"_qs), gone));
        QCOMPARE(missionState(app), u"gated"_qs);

        QVERIFY(app.clickUntil(test::labelled(u"button"_qs, u"Cancel Mission…"_qs),
                               [&app, &question] { return app.waitForNode(question, 3000).has_value(); }));
        QVERIFY(app.clickUntil(test::labelled(u"button"_qs, u"Cancel Mission"_qs), [&app] {
            return QTest::qWaitFor([&app] { return missionState(app) == u"cancelled"_qs; }, 10000);
        }));
        QVERIFY2(app.waitForState(u"status"_qs, test::valueIs(u"🎯 kiosk: mission cancelled"_qs)),
                 qPrintable(app.lastState(u"status"_qs)));
        const ActionResult status = storedOnceIn(app, u"cancelled"_qs);
        QCOMPARE(status.message, u"mission: cancelled"_qs); // as stored in the project's record
        QCOMPARE(status.output.value(u"steps"_qs), u"1/3"_qs);
        QVERIFY(!test::shows(app, test::labelled(u"text"_qs, u"Step 2 is waiting for approval"_qs)));
        // The closed question leaves no window active: the tab is brought to the front for its picture.
        QVERIFY(app.navigate(u"main"_qs, {{u"project"_qs, u"kiosk"_qs}, {u"list"_qs, u"heute"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Ship kiosk 1.0"_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"mission-flow-cancelled"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
    }

    // Outside the test bundle the bridge never makes an agent work in a repository.
    void theRunningControlsStayInTheTestBundle()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QCOMPARE(app.action(u"missionStart"_qs, {}).message, u"missionStart runs only in the rovivotest bundle"_qs);
        const ActionResult status = app.action(u"missionStatus"_qs, {});
        QVERIFY(!status.success);
        QCOMPARE(status.message, u"no mission"_qs);
        const NavigationResult opened = app.navigate(u"mission"_qs, {});
        QVERIFY(!opened.success);
        QCOMPARE(opened.message, u"no active mission"_qs);
    }
};

TAVRIN_TEST(MissionFlowTest)

#include "MissionFlowTest.moc"
