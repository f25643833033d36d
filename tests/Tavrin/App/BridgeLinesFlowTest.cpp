/*
 * Drives the running program through its bridge and checks both the reply to a request and the
 * state or window that follows. One fixture is built for the whole run; each test starts the
 * program through `start()` with the single repository `atlas`, and `cleanup()` resets the fixture
 * afterwards. Tests wait for a state after an action rather than reading it once, so a change may
 * show up later than its reply. The name `nowhere` stands for a project that does not exist
 * throughout.
 */
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace tavrin;

namespace {

// Lenient on purpose of counting: a value that is no array, such as a missing key, gives an empty
// list, and an element that is no string becomes an empty text, so the size still matches the
// array's.
QStringList textsOf(const QJsonValue& array)
{
    QStringList texts;
    for (const QJsonValue& value : array.toArray())
        texts << value.toString();
    return texts;
}

} // namespace

// The bridge's lines for the features that are built, on the real program: the Focus key, the
// goals and dashboard routes, the actions of In Progress, Focus, the areas, the Trash sheet and
// the prompts, the full list of actions, and an info answer that names what listens.
class BridgeLinesFlowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<test::BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    // Qt Test calls this after each test, also after one that failed halfway, so the next
    // `start()` does not meet a program left over from it.
    void cleanup() { m_flow->reset(); }

    void focusFollowsInProgressAndFocus()
    {
        QVERIFY2(start(), qPrintable(m_flow->error()));
        test::RunningApp& app = m_flow->app();
        // The fallback tells two cases apart: a key that is missing would read `absent` and fail,
        // while a published key with nothing in Focus reads as empty.
        QCOMPARE(app.snapshot().value(u"focus.names"_qs, u"absent"_qs), QString());
        QVERIFY(
            app.action(u"steeringDecide"_qs, {{u"project"_qs, u"atlas"_qs}, {u"verdict"_qs, u"weiter"_qs}}).success);
        QVERIFY(app.waitForState(u"steering.atlas"_qs, test::valueHas(u"decision=weiter"_qs)));
        const ActionResult started = app.action(u"inProgressSet"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY2(started.success, qPrintable(started.message));
        QCOMPARE(started.message, u"inProgressSet"_qs);
        QVERIFY(app.waitForState(u"inProgress.names"_qs, test::valueIs(u"atlas"_qs)));
        QCOMPARE(app.action(u"focusSet"_qs, {{u"project"_qs, u"atlas"_qs}}).message, u"focusSet"_qs);
        QVERIFY(app.waitForState(u"focus.names"_qs, test::valueIs(u"atlas"_qs)));
        // Without `on` the action puts the project into Focus, as above; with `on` set to `0` it
        // takes it out, and the names go back to empty.
        QVERIFY(app.action(u"focusSet"_qs, {{u"project"_qs, u"atlas"_qs}, {u"on"_qs, u"0"_qs}}).success);
        QVERIFY(app.waitForState(u"focus.names"_qs, test::valueIs(QString())));
        QCOMPARE(app.action(u"focusSet"_qs, {{u"project"_qs, u"nowhere"_qs}}).message, u"project not found"_qs);
    }

    void theGoalsAndDashboardRoutes()
    {
        QVERIFY2(start(), qPrintable(m_flow->error()));
        test::RunningApp& app = m_flow->app();
        QCOMPARE(app.navigate(u"goals"_qs).message, u"opened goals calendar"_qs);
        QVERIFY(app.waitForState(u"main.list"_qs, test::valueIs(u"ziele"_qs)));
        QCOMPARE(app.navigate(u"dashboard"_qs, {{u"costs"_qs, u"atlas"_qs}}).message, u"opened dashboard on costs"_qs);
        QVERIFY(app.waitForState(u"main.list"_qs, test::valueIs(u"kosten"_qs)));
        // An unknown project still gets an answer, but one that differs from the costs reply
        // above.
        QCOMPARE(app.navigate(u"dashboard"_qs, {{u"costs"_qs, u"nowhere"_qs}}).message,
                 u"opened main window (dashboard is gone)"_qs);
    }

    void areasPromptsAndTheTrashSheet()
    {
        QVERIFY2(start(), qPrintable(m_flow->error()));
        test::RunningApp& app = m_flow->app();
        // The unknown `nowhere` in the comma-separated projects does not stop the area from being
        // added.
        QCOMPARE(
            app.action(u"areaAdd"_qs, {{u"name"_qs, u"Clients"_qs}, {u"projects"_qs, u"atlas, nowhere"_qs}}).message,
            u"area added"_qs);
        QVERIFY(app.waitForState(u"para.areas"_qs, test::valueIs(u"Clients"_qs)));
        QCOMPARE(app.action(u"areaAdd"_qs, {{u"name"_qs, u"Clients"_qs}}).message, u"name missing or taken"_qs);

        // Refused for its missing text, this attempt does not use up the name: the same `review`
        // is saved next.
        QCOMPARE(app.action(u"promptSave"_qs, {{u"name"_qs, u"review"_qs}}).message, u"name or text missing"_qs);
        const ActionResult saved = app.action(u"promptSave"_qs,
                                              {{u"name"_qs, u"review"_qs}, {u"text"_qs, u"Review the change."_qs}});
        QVERIFY2(saved.success, qPrintable(saved.message));
        QCOMPARE(saved.message, u"saved"_qs);
        QVERIFY(app.waitForState(u"prompts.names"_qs, test::valueHas(u"review"_qs)));

        QCOMPARE(app.action(u"trashSheet"_qs).message, u"trash sheet open"_qs);
        QVERIFY(app.waitForNode(test::windowOfClass(u"tavrin::TrashSheet"_qs)));
    }

    // The fixed list of actions is the one listed, not every action the program runs (areaAdd
    // runs above), and the info answer names the socket the program listens on.
    void theListsAndTheInfoTellTheTruth()
    {
        QVERIFY2(start(), qPrintable(m_flow->error()));
        test::RunningApp& app = m_flow->app();
        const auto actions = app.request(QJsonObject{{u"request"_qs, u"actions"_qs}});
        QVERIFY(actions);
        const QStringList listed = textsOf(actions->value(u"actions"_qs));
        // The size comes first because a mismatch ends the test here; `front()` and `back()` must
        // not be called on an empty list.
        QCOMPARE(listed.size(), 24);
        QCOMPARE(listed.front(), u"triage"_qs);
        QCOMPARE(listed.back(), u"missionCancel"_qs);
        QVERIFY(!listed.contains(u"areaAdd"_qs));

        const auto info = app.request(QJsonObject{{u"request"_qs, u"info"_qs}});
        QVERIFY(info);
        QCOMPARE(info->value(u"socket"_qs).toString(), app.socketPath());
        QVERIFY(!info->contains(u"port"_qs));
    }

private:
    // Returns the result instead of checking it here, since a failed QVERIFY leaves only the
    // function it stands in and the calling test would run on.
    bool start()
    {
        test::RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // Focus, areas and prompts are stored data
        options.repositories = {u"atlas"_qs};
        return m_flow->start(options);
    }

    std::unique_ptr<test::BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(BridgeLinesFlowTest)

#include "BridgeLinesFlowTest.moc"
