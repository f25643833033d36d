/*
 * Checks how Mission::advance moves a mission and its steps from one state to the next, and how a
 * mission is written to and read from JSON. Missions are built from a short string of status
 * letters, and the result of an advance is turned back into such a string, so a table row reads as
 * before, outcome and after. Step ids are numbered from 1, which lets a row name the step its
 * outcome is meant for. The JSON tests use the same builder, and the decoding test spoils one
 * member of a valid object per row.
 */
#include "Tavrin/Records/Mission.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

using Status = MissionStep::Status;
using State = Mission::State;

// The fractions .25 and .5 are exact both in binary and in milliseconds, so the times survive the
// trip through JSON and can be compared for equality.
const QDateTime created = dates::fromReferenceSeconds(760000000.25);
const QDateTime later = dates::fromReferenceSeconds(760003600.5);

// Pads the number to twelve digits: stepId(2) is 00000000-0000-0000-0000-000000000002.
QUuid stepId(int n)
{
    return QUuid(QString("00000000-0000-0000-0000-%1").arg(n, 12, 10, QChar('0')));
}

// One step per status letter: p pending, r running, g gated, G green, R red, s skipped;
// a "u" after the letter makes the step user-verified.
Mission missionOf(State state, const QString& steps)
{
    Mission m;
    // Random, so two missions built from the same letters are not equal; a test that needs a known
    // id sets it afterwards.
    m.id = QUuid::createUuid();
    m.goal = "Ship it";
    m.state = state;
    m.createdAt = m.updatedAt = created;
    // Not zero, so that a count that is reset or lost shows up.
    m.turnsUsed = 3;
    int n = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Changes the step just added and adds none: "rurr" gives three steps, the first
        // user-verified. A "u" must therefore follow a status letter, as back() needs a step to be
        // there.
        if (steps[i] == 'u') {
            m.steps.back().verify = MissionStep::Verify::User;
            continue;
        }
        MissionStep step;
        // Ids count from 1 but the list from 0, so stepId(2) belongs to steps[1].
        step.id = stepId(++n);
        step.title = QString("Step %1").arg(n);
        step.instruction = "do";
        step.doneWhen = "done";
        // A letter missing from this table gives the enum's zero value and no error.
        step.status = QHash<QChar, Status>{{'p', Status::Pending}, {'r', Status::Running}, {'g', Status::Gated},
                                           {'G', Status::Green},   {'R', Status::Red},     {'s', Status::Skipped}}
                          .value(steps[i]);
        m.steps.push_back(step);
    }
    return m;
}

// The reverse of missionOf, except that user verification is not shown: a gated step built from
// "gu" comes back as "g".
QString statusLetters(const Mission& m)
{
    QString out;
    for (const auto& step : m.steps)
        out += QHash<Status, QChar>{{Status::Pending, 'p'}, {Status::Running, 'r'}, {Status::Gated, 'g'},
                                    {Status::Green, 'G'},   {Status::Red, 'R'},     {Status::Skipped, 's'}}
                   .value(step.status);
    return out;
}

} // namespace

// These stand outside the unnamed namespace because the macro specializes a Qt template. The test
// table needs them to carry the types in its columns.
Q_DECLARE_METATYPE(MissionOutcome)
Q_DECLARE_METATYPE(Mission::State)

class MissionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void advance_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<MissionOutcome>("outcome");
        QTest::addColumn<State>("expectedState");
        QTest::addColumn<QString>("expectedSteps");
        const auto s1 = stepId(1), s2 = stepId(2);
        QTest::newRow("start from planned")
            << State::Planned << "pp" << MissionOutcome::stepStarted(s1) << State::Running << "rp";
        // Starting step 2 does not lift the gate that step 1 still holds.
        QTest::newRow("start on a gated mission keeps it gated")
            << State::Gated << "gp" << MissionOutcome::stepStarted(s2) << State::Gated << "gr";
        QTest::newRow("start of a running step is ignored")
            << State::Running << "rp" << MissionOutcome::stepStarted(s1) << State::Running << "rp";
        QTest::newRow("approval required")
            << State::Running << "Gp" << MissionOutcome::approvalRequired(s2) << State::Gated << "Gg";
        // Approval lets the step run; it does not make it green.
        QTest::newRow("gate approved") << State::Gated << "g" << MissionOutcome::gateApproved(s1) << State::Running
                                       << "r";
        QTest::newRow("green verdict closes")
            << State::Running << "Gr" << MissionOutcome::verdict(s2, true, "ok") << State::Done << "GG";
        // The next step stays pending until an outcome of its own starts it.
        QTest::newRow("green verdict, more to do")
            << State::Running << "rp" << MissionOutcome::verdict(s1, true, "ok") << State::Running << "Gp";
        // For a user-verified step the agent's green verdict is not enough: the step becomes
        // gated, and so does the mission, until the user confirms.
        QTest::newRow("green verdict of a user check waits")
            << State::Running << "ru" << MissionOutcome::verdict(s1, true, "ok") << State::Gated << "g";
        QTest::newRow("red verdict pauses")
            << State::Running << "rp" << MissionOutcome::verdict(s1, false, "broken") << State::Paused << "Rp";
        QTest::newRow("verdict for a pending step is ignored")
            << State::Running << "p" << MissionOutcome::verdict(s1, true, "ok") << State::Running << "p";
        // No step has this id, so the verdict changes no step and raises no error.
        QTest::newRow("verdict for an unknown step")
            << State::Running << "r" << MissionOutcome::verdict(stepId(9), true, "ok") << State::Running << "r";
        // A skipped step counts as finished, so "Gs" closes the mission just as "GG" does.
        QTest::newRow("skip closes") << State::Gated << "Gg" << MissionOutcome::stepSkipped(s2) << State::Done << "Gs";
        // Only the running steps turn red; the gated one between them keeps its status.
        QTest::newRow("failed turns every running step red")
            << State::Running << "rgr" << MissionOutcome::failed("crash") << State::Failed << "RgR";
        QTest::newRow("failed on done stays done")
            << State::Done << "GG" << MissionOutcome::failed("late") << State::Done << "GG";
        QTest::newRow("failed on cancelled stays")
            << State::Cancelled << "p" << MissionOutcome::failed("late") << State::Cancelled << "p";
        // Running steps go back to pending, so none is left marked as running in a paused mission.
        // The gated step stays as it is.
        QTest::newRow("budget pauses running steps")
            << State::Running << "rg" << MissionOutcome::budgetExhausted() << State::Paused << "pg";
        QTest::newRow("budget twice") << State::Paused << "pp" << MissionOutcome::budgetExhausted() << State::Paused
                                      << "pp";
        QTest::newRow("cancel") << State::Gated << "rg" << MissionOutcome::cancelled() << State::Cancelled << "pg";
        QTest::newRow("completed without steps")
            << State::Planned << "" << MissionOutcome::completed() << State::Done << "";
        // One pending step is enough to keep the mission from being done.
        QTest::newRow("completed with a pending step")
            << State::Running << "Gp" << MissionOutcome::completed() << State::Running << "Gp";
        // A red step counts as finished here, and a failed mission can still become done, whereas
        // a done or cancelled one stays as it is when a failure arrives.
        QTest::newRow("completed leaves a failed mission with finished steps done")
            << State::Failed << "GR" << MissionOutcome::completed() << State::Done << "GR";
    }
    void advance()
    {
        QFETCH(State, state);
        QFETCH(QString, steps);
        QFETCH(MissionOutcome, outcome);
        QFETCH(State, expectedState);
        QFETCH(QString, expectedSteps);
        const Mission before = missionOf(state, steps);
        const Mission after = Mission::advance(before, outcome, later);
        QCOMPARE(after.state, expectedState);
        QCOMPARE(statusLetters(after), expectedSteps);
        // Holds for the rows with an ignored outcome too: the time is stamped even when no step
        // changes.
        QCOMPARE(after.updatedAt, later);
        QCOMPARE(after.turnsUsed, before.turnsUsed);
        QCOMPARE(after.createdAt, before.createdAt);
    }

    void evidence()
    {
        auto m = missionOf(State::Running, "rurr");
        // The step waits for the user, yet the text of the verdict is already stored as its
        // evidence.
        m = Mission::advance(m, MissionOutcome::verdict(stepId(1), true, "tests pass"), later);
        QCOMPARE(m.steps[0].evidence, std::optional<QString>("tests pass"));
        // The confirmation is appended to the evidence at hand, not put in its place.
        m = Mission::advance(m, MissionOutcome::userVerified(stepId(1)), later);
        QCOMPARE(m.steps[0].evidence, std::optional<QString>("tests pass · confirmed externally"));
        // Gated by hand, without a verdict, so the step has no evidence and the confirmation must
        // stand alone, without a separator.
        m.steps[1].status = Status::Gated;
        m = Mission::advance(m, MissionOutcome::userVerified(stepId(2)), later);
        QCOMPARE(m.steps[1].evidence, std::optional<QString>("confirmed externally"));
        // The third step is still running, so the failure turns it red and leaves its reason as
        // the evidence.
        m = Mission::advance(m, MissionOutcome::failed("Interrupted"), later);
        QCOMPARE(m.steps[2].evidence, std::optional<QString>("Interrupted"));
        QCOMPARE(m.steps[2].status, Status::Red);
    }

    void derivedProperties()
    {
        const auto m = missionOf(State::Paused, "GpgrG");
        QVERIFY(m.isActive());
        QCOMPARE(m.greenCount(), 2);
        // The list is G, p, g, r, G: the gated step at index 2 is current, neither the pending
        // step before it nor the running one after it.
        QCOMPARE(m.currentStepIndex(), std::optional<qsizetype>(2));
        QCOMPARE(m.currentStep()->id, stepId(3));
        QVERIFY(!missionOf(State::Done, "G").isActive());
        // Pending steps alone give no current step.
        QVERIFY(!missionOf(State::Planned, "pp").currentStep());
    }

    void jsonRoundTrip()
    {
        auto m = missionOf(State::Gated, "Gg");
        // Sets the optional members and a gate other than the default, so that a member dropped on
        // the way would break the final comparison.
        m.dimensionKey = "release";
        m.steps[0].evidence = "built";
        m.steps[1].gate = MissionStep::Gate::Approval;
        const QJsonObject json = m.toJson();
        QCOMPARE(json.value("id").toString(), m.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(json.value("created_at").toDouble(), 760000000.25);
        QCOMPARE(json.value("state").toString(), QString("gated"));
        QCOMPARE(json.value("steps").toArray().at(1).toObject().value("gate").toString(), QString("approval"));
        QCOMPARE(Mission::fromJson(json), m);
    }

    // As the .wibbelt file holds it, byte for byte.
    void writtenForm()
    {
        auto m = missionOf(State::Gated, "Gg");
        // Given in lower case and expected in upper case below.
        m.id = QUuid(QString("0f8fad5b-d9cb-469f-a165-70867728950e"));
        m.dimensionKey = "release";
        m.steps[0].evidence = "built";
        m.steps[1].gate = MissionStep::Gate::Approval;
        // The keys come in alphabetical order, as QJsonObject sorts them. The second step has no
        // evidence, so its key is absent.
        QCOMPARE(json::compact(m.toJson()),
                 QByteArray(R"({"created_at":760000000.25,"dimension_key":"release","goal":"Ship it",)"
                            R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E","state":"gated","steps":[)"
                            R"({"done_when":"done","evidence":"built","gate":"auto",)"
                            R"("id":"00000000-0000-0000-0000-000000000001","instruction":"do","status":"green",)"
                            R"("title":"Step 1","verify":"agent"},{"done_when":"done","gate":"approval",)"
                            R"("id":"00000000-0000-0000-0000-000000000002","instruction":"do","status":"gated",)"
                            R"("title":"Step 2","verify":"agent"}],"turns_used":3,"updated_at":760000000.25})"));
    }

    void minimalKeys()
    {
        const auto json = missionOf(State::Planned, "p").toJson();
        // An unset dimension_key is left out, not written as null, and so is a step's evidence.
        // Gate and verify are written even at their defaults.
        QCOMPARE(json.keys(), QStringList({"created_at", "goal", "id", "state", "steps", "turns_used", "updated_at"}));
        QCOMPARE(json.value("steps").toArray().at(0).toObject().keys(),
                 QStringList({"done_when", "gate", "id", "instruction", "status", "title", "verify"}));
    }

    // Each row replaces or removes one member. A name beginning with "steps." means a member of
    // the first step; any other belongs to the mission itself.
    void decoding_data()
    {
        QTest::addColumn<QString>("member"); // path: "steps.0.verify" or "state"
        QTest::addColumn<QJsonValue>("value"); // undefined: remove the member
        QTest::addColumn<bool>("ok");
        QTest::newRow("step without verify reads as agent")
            << "steps.verify" << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("step without evidence") << "steps.evidence" << QJsonValue(QJsonValue::Undefined) << true;
        // Unlike verify, a missing gate has no default to fall back on, so the whole mission is
        // refused.
        QTest::newRow("step without gate") << "steps.gate" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("step with unknown status") << "steps.status" << QJsonValue("waiting") << false;
        QTest::newRow("without dimension_key") << "dimension_key" << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("without turns_used") << "turns_used" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("unknown state") << "state" << QJsonValue("sleeping") << false;
        QTest::newRow("date as text") << "created_at" << QJsonValue("2025-03-01T00:00:00Z") << false;
        QTest::newRow("id not a UUID") << "id" << QJsonValue("mission-1") << false;
        QTest::newRow("lower-case id") << "id" << QJsonValue("0f8fad5b-d9cb-469f-a165-70867728950e") << true;
    }
    void decoding()
    {
        QFETCH(QString, member);
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        auto m = missionOf(State::Running, "r");
        m.dimensionKey = "release";
        m.steps[0].evidence = "e";
        // User rather than Agent, so that the row without verify can only read Agent from the
        // default.
        m.steps[0].verify = MissionStep::Verify::User;
        QJsonObject json = m.toJson();
        auto put = [&](QJsonObject& object, const QString& key) {
            if (value.isUndefined())
                object.remove(key);
            else
                object.insert(key, value);
        };
        if (member.startsWith("steps.")) {
            QJsonArray steps = json.value("steps").toArray();
            QJsonObject step = steps.at(0).toObject();
            // Drops the six characters of "steps.", so "steps.verify" leaves "verify".
            put(step, member.mid(6));
            // Qt hands out the array and the step as copies, so both must be put back, or the
            // decoder would see the unchanged object.
            steps[0] = step;
            json["steps"] = steps;
        } else {
            put(json, member);
        }
        std::optional<Mission> decoded;
        // Only a DecodeError counts as a refusal; any other exception fails the test.
        try {
            decoded = Mission::fromJson(json);
        } catch (const json::DecodeError&) {
        }
        QCOMPARE(decoded.has_value(), ok);
        // A value is present here: these rows expect success, and a failed QCOMPARE above has
        // already left the function.
        if (member == "steps.verify")
            QCOMPARE(decoded->steps[0].verify, MissionStep::Verify::Agent);
        if (member == "steps.evidence")
            QVERIFY(!decoded->steps[0].evidence);
        if (member == "dimension_key")
            QVERIFY(!decoded->dimensionKey);
    }
};

TAVRIN_TEST(MissionTest)
#include "MissionTest.moc"
