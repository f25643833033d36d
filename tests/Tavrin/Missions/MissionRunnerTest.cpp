/*
 * Runs missions through MissionRunner with fake agents and real record files, then checks the
 * mission's state, its step statuses, the user-facing lines and the stored record against each
 * other. A case that runs a mission builds a MissionRig, scripts the agent's replies by text found
 * in its input, stores the mission and waits until the runner stops driving. Where a case needs
 * its own clock or write function, it makes a second runner over the rig's store and prepares that
 * one itself, while the rig's runner is never started. Saves happen on pool threads, so a record
 * is polled where the save may still be under way.
 */
#include "Tavrin/Missions/MissionRunner.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/Tavrin/Missions/MissionRig.h"
#include "tests/support/FakeTool.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

using namespace tavrin;

using namespace tavrin::test::missions;

namespace {

using Status = MissionStep::Status;
using State = Mission::State;

// What the run waits for between a step's work and the usage check that follows it.
enum class Wait { none, confirmation, approval };

// The record writes of a runner under test: the first write `holds` picks waits until the
// test releases it; every write lands in the real record and is counted once it has.
class HeldWrites {
public:
    // The predicate runs with m_lock held, so it must not call held(), landed() or release(): the
    // mutex is not recursive. It is no longer asked once a write has been held.
    explicit HeldWrites(std::function<bool(const Mission&)> holds) : m_holds(std::move(holds)) {}

    // The returned function keeps the scanner alive through its own shared pointer but holds this
    // object by plain address. Declare the HeldWrites before the runner that uses it, so that it
    // is destroyed after the runner.
    MissionRecordWrites::Write write(std::shared_ptr<ProjectScanner> scanner)
    {
        return [this, scanner](const ProjectScanner::DiscoveredProject& project, const Mission& mission) {
            // A unique_lock, because the wait has to give the mutex up and the lock is also
            // dropped by hand around the record write below.
            std::unique_lock guard(m_lock);
            // m_held is never cleared, so a later write that matches as well goes straight
            // through, even while the first is still waiting. That lets a write overtake the held
            // one when the runner does not keep them in order.
            if (!m_held && m_holds(mission)) {
                // Set before the wait, which unlocks the mutex: a test polling held() then sees
                // true while this thread is blocked.
                m_held = true;
                // The condition covers spurious wake-ups and a release() that came before the
                // write did; in that case the wait returns at once.
                m_changed.wait(guard, [this] { return m_released; });
            }
            // The real write runs unlocked, so that it holds up neither the test's polling nor
            // another write.
            guard.unlock();
            WibbeltData written = scanner->updateMission(project, mission);
            guard.lock();
            // Counted after updateMission() has returned, so landed() never includes a write that
            // is still on its way or that threw.
            ++m_landed;
            return written;
        };
    }
    bool held()
    {
        const std::lock_guard guard(m_lock);
        return m_held;
    }
    int landed()
    {
        const std::lock_guard guard(m_lock);
        return m_landed;
    }
    // The release is permanent and may be repeated: m_released stays true, so calling this twice,
    // or with nothing held, does no harm.
    void release()
    {
        const std::lock_guard guard(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    // Const, so it can be called from several pool threads without being replaced under them; the
    // three values below change only under m_lock.
    const std::function<bool(const Mission&)> m_holds;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
    int m_landed = 0;
};

// The store's row of the project is what reading its record file again gives.
void rowIsWhatAReReadGives(MissionRig& rig, const QString& name)
{
    const auto project = rig.project(name);
    // A copy of the list, not a reference: the iterator found next stays valid even if the store
    // replaces its state.
    const auto rows = rig.store().state().cachedFolders;
    const auto row = std::ranges::find(rows, project.id, &FolderCache::id);
    // A failed check here returns from this helper alone. A caller that goes on to use the row has
    // to ask QTest::currentTestFailed() first.
    QVERIFY(row != rows.end() && row->data);
    // Built with the same watched folders as the store has, so that the members which come from
    // the configuration can be compared too.
    const FolderCache reread = FolderCache::read(project, rig.store().state().config.watchedFolders);
    QVERIFY(reread.data);
    QCOMPARE(row->data->toJson(), reread.data->toJson());
    QCOMPARE(row->data->mission, reread.data->mission);
    QCOMPARE(row->data->preserved, reread.data->preserved);
    QCOMPARE(std::tuple(row->displayName, row->path, row->enabled),
             std::tuple(reread.displayName, reread.path, reread.enabled));
}

} // namespace

// The runner over real repositories and the fake agents: plans, runs, gates, stops and resumes
// missions, and stores every point of progress in the project's record.
class MissionRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The plain path with two steps: one bootstrap turn, then one turn for each step, which gives
    // three turns and three agent runs.
    void aMissionRunsStepByStepToItsEnd()
    {
        MissionRig rig;
        // A rule answers the run whose stdin contains its text, so each step gets its own evidence
        // and a mixed-up order would show.
        rig.claudeRules({claudeRule(u"STEP 1/2"_qs, done(u"make test: 3 passed"_qs)),
                         claudeRule(u"STEP 2/2"_qs, done(u"commit abc"_qs))});
        // Besides writing the record, this refreshes the store's row and prepares the runner for
        // the project; start() needs nothing more.
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Tests"_qs), stepOf(u"Commit"_qs)}));
        rig.runner.start();
        // Checked straight after start(): runEnds() waits for isDriving() to turn false and would
        // pass at once if the run had not begun.
        QVERIFY(rig.runner.isDriving());
        QVERIFY(rig.runEnds());
        const Mission mission = *rig.runner.activeMission();
        QCOMPARE(mission.state, State::Done);
        QCOMPARE(statuses(mission), u"green green"_qs);
        QCOMPARE(mission.steps[0].evidence, std::optional<QString>(u"make test: 3 passed"_qs));
        QCOMPARE(mission.turnsUsed, 3); // the bootstrap and two steps
        QCOMPARE(rig.runner.liveLine(), u"Mission accomplished ✅"_qs);
        QCOMPARE(rig.store().state().statusLine(), u"🎯 kiosk: mission accomplished ✅"_qs);
        QCOMPARE(rig.recorded(u"kiosk"_qs), mission);
        // The session the bootstrap opened carries every step, in the project's folder.
        const auto calls = rig.claude.calls();
        // Keeps the first input line of the runs whose first argument is -p. Other calls, such as
        // the sign-in check, are left out, so this list can be compared with the turns.
        QStringList runs;
        for (const QJsonObject& call : calls)
            if (call.value("args").toArray().first().toString() == u"-p"_qs) {
                runs << call.value("stdin").toString().section(u'\n', 0, 0);
                QCOMPARE(call.value("cwd").toString(), rig.project(u"kiosk"_qs).path);
            }
        // The count comes first because the next line reads runs[0], which needs an entry.
        QCOMPARE(runs.size(), 3);
        QVERIFY(runs[0].startsWith(u"You are Tavrin's mission agent"_qs));
        QCOMPARE(runs.mid(1), (QStringList{u"STEP 1/2: Tests"_qs, u"STEP 2/2: Commit"_qs}));
        QVERIFY(rig.claude.argsOf(calls.size() - 1).contains(u"rule-session"_qs));
    }

    // Each save puts the row it leaves into the store: the record as written, members this
    // reader does not know included, exactly as reading the file again gives it.
    void theStoresRowIsTheRecordAsWritten()
    {
        MissionRig rig;
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"make test: 3 passed"_qs))});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Tests"_qs)}));
        // The record is edited on disk after the rig has refreshed the store, so the added member
        // can reach the store's row only through what happens during the run.
        const QString file = ProjectScanner::recordPath(rig.project(u"kiosk"_qs).path);
        QJsonObject stored = QJsonDocument::fromJson(test::readFile(file)).object();
        // A nested object with text outside ASCII, so that a save which flattened unknown members
        // or damaged their encoding would fail the comparison.
        stored.insert("kept_from_a_newer_version", QJsonObject{{"note", "ü ✅"}, {"count", 3}});
        test::writeFile(file, QJsonDocument(stored).toJson());
        rig.runner.start();
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Done);
        rowIsWhatAReReadGives(rig, u"kiosk"_qs);
        // The helper's failure does not end this case by itself; without the return, the lines
        // below could dereference a missing row or empty data.
        if (QTest::currentTestFailed())
            return;
        const auto rows = rig.store().state().cachedFolders;
        const auto row = std::ranges::find(rows, rig.project(u"kiosk"_qs).id, &FolderCache::id);
        QCOMPARE(row->data->mission, rig.runner.activeMission());
        QCOMPARE(row->data->preserved.value("kept_from_a_newer_version").toObject().value("note").toString(),
                 u"ü ✅"_qs);
    }

    // The reply holds two JSON objects. The one with status "ok" is not taken as the verdict; the
    // later "blocked" one is, so the step turns red, its evidence goes to the live line and the
    // second step stays pending. A verdict that reports a block leaves the mission Paused, not
    // Failed.
    void aRedVerdictPausesAndAQuotedOneDoesNotDecide()
    {
        MissionRig rig;
        rig.claudeRules({claudeRule(u"STEP 1/2"_qs,
                                    u"The docs show {\"status\":\"ok\"}.\n"
                                    "{\"status\":\"blocked\",\"evidence\":\"cargo build fails\"}"_qs)});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Build"_qs), stepOf(u"Commit"_qs)}));
        rig.runner.start();
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Paused);
        QCOMPARE(statuses(*rig.runner.activeMission()), u"red pending"_qs);
        QCOMPARE(rig.runner.liveLine(), u"Paused: cargo build fails"_qs);
        QCOMPARE(rig.recorded(u"kiosk"_qs)->state, State::Paused);
    }

    // The approval is asked for before the step's work, so the step shows as gated while the gate
    // is open. After the approval the same run carries on to the end without another start().
    void anApprovalGateWaitsForTheUser()
    {
        MissionRig rig;
        rig.claudeRules({claudeRule(u"STEP 1/2"_qs, done(u"pushed"_qs)), claudeRule(u"STEP 2/2"_qs, done(u"ok"_qs))});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Push"_qs, MissionStep::Gate::Approval), stepOf(u"Commit"_qs)}));
        rig.runner.start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.runner.gateWaiting(), 20000);
        QCOMPARE(rig.runner.activeMission()->state, State::Gated);
        QCOMPARE(statuses(*rig.runner.activeMission()), u"gated pending"_qs);
        QCOMPARE(rig.runner.liveLine(), u"Step 1 is waiting for your approval."_qs);
        QCOMPARE(rig.recorded(u"kiosk"_qs)->state, State::Gated); // stored before the wait
        rig.runner.approveGate();
        rig.runner.approveGate(); // a second press finds no gate
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Done);
        QCOMPARE(statuses(*rig.runner.activeMission()), u"green green"_qs);
    }

    // With Verify::User the wait comes after the work, unlike the approval gate. The agent's
    // evidence is kept and the confirmation appended, so "deployed" becomes "deployed · confirmed
    // externally".
    void aUserCheckedStepWaitsForTheConfirmation()
    {
        MissionRig rig;
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"deployed"_qs))});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Deploy"_qs, MissionStep::Gate::Auto, MissionStep::Verify::User)}));
        rig.runner.start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.runner.gateWaiting(), 20000);
        QCOMPARE(rig.runner.liveLine(), u"Step 1 is waiting for your external confirmation."_qs);
        rig.runner.resolveGate(GateDecision::userVerified);
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Done);
        QCOMPARE(rig.runner.activeMission()->steps[0].evidence,
                 std::optional<QString>(u"deployed · confirmed externally"_qs));
    }

    // A cancel ends the agent's run at once (its whole process group), the step is interrupted,
    // and the mission goes on only after the user's state check.
    void aCancelledStepWaitsForTheStateCheckBeforeItRunsAgain()
    {
        MissionRig rig;
        // The number counts the agent's runs without the sign-in check: run 1 is the bootstrap,
        // run 2 the step. The 60 seconds are far beyond the 10 seconds allowed for stopping, so
        // the case cannot pass by the agent finishing on its own.
        test::writeFile(rig.claude.dir() + u"/2.sleep"_qs, "60");
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"fixed"_qs))});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        rig.runner.start();
        // Polled, since the bootstrap has to finish before the step is marked running.
        QTRY_COMPARE_WITH_TIMEOUT(statuses(*rig.runner.activeMission()), u"running"_qs, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.claude.calls().size(), 3, 20000); // auth, bootstrap, the step
        // The running step was on disk before its agent began.
        QCOMPARE(rig.recorded(u"kiosk"_qs)->state, State::Running);
        QCOMPARE(statuses(*rig.recorded(u"kiosk"_qs)), u"running"_qs);
        QElapsedTimer stopping;
        stopping.start();
        rig.runner.cancel();
        // Read before the event loop runs again: cancel() itself sets this line, without waiting
        // for the agent to end.
        QCOMPARE(rig.runner.liveLine(), u"Stopping the work; check its effects before resuming."_qs);
        QVERIFY(rig.runEnds(10000));
        // The status line no longer names the step as running.
        QCOMPARE(rig.store().state().statusLine(), u"🎯 kiosk: work stopped — check its effects before resuming"_qs);
        QVERIFY2(stopping.elapsed() < 10000, "the agent was left running");
        const Mission stopped = *rig.runner.activeMission();
        QCOMPARE(stopped.state, State::Failed);
        QCOMPARE(
            stopped.steps[0].evidence,
            std::optional<QString>(u"Interrupted work — state must be checked: the user stopped a running step"_qs));
        QVERIFY(MissionRunner::needsStateCheck(stopped));
        // The cancelled state may still be on its way to the disk when driving ends, hence the
        // polling. The whole mission is compared, not just its state.
        QTRY_COMPARE_WITH_TIMEOUT(rig.recorded(u"kiosk"_qs), std::optional<Mission>(stopped), 10000);

        // Resuming is refused while the interruption is unchecked: nothing is driven and the
        // status line gives the reason.
        rig.runner.resume();
        QVERIFY(!rig.runner.isDriving());
        QCOMPARE(rig.store().state().statusLine(), u"⚠️ Mission needs a state check before work can continue"_qs);
        // Acknowledging records the check but does not start work; that takes a second resume()
        // below.
        rig.runner.acknowledgeStateCheck();
        QTRY_COMPARE_WITH_TIMEOUT(rig.runner.liveLine(), u"State check recorded. Resume separately when ready."_qs,
                                  10000);
        QVERIFY(!MissionRunner::needsStateCheck(*rig.runner.activeMission()));
        // The note goes in front of the old evidence, which therefore no longer begins with the
        // interruption text, and needsStateCheck() turns false while the history is kept.
        QVERIFY(rig.runner.activeMission()->steps[0].evidence->startsWith(u"State checked by user. Interrupted"_qs));
        rig.runner.resume();
        // Driving may begin some time after resume(). This wait has to come before runEnds(),
        // which would otherwise find an idle runner and return at once.
        QTRY_VERIFY_WITH_TIMEOUT(rig.runner.isDriving(), 10000);
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Done);
        QCOMPARE(rig.runner.activeMission()->steps[0].evidence, std::optional<QString>(u"fixed"_qs));
    }

    // A record that says a step is running, while no runner drives it, is left over from an ended
    // session. Preparing the runner for the project is enough to mark the step red and the mission
    // Failed; start() is never called here.
    void aStoredRunningStepIsInterruptedWhenAdopted()
    {
        MissionRig rig;
        Mission mission = missionOf({stepOf(u"Fix"_qs), stepOf(u"Commit"_qs)});
        // The mission and its step are both set to running, as a record saved just before a step's
        // work has them.
        mission.state = State::Running;
        mission.steps[0].status = Status::Running;
        rig.store(u"kiosk"_qs, mission);
        QCOMPARE(rig.runner.activeMission()->state, State::Failed);
        QCOMPARE(statuses(*rig.runner.activeMission()), u"red pending"_qs);
        QCOMPARE(rig.runner.activeMission()->steps[0].evidence,
                 std::optional<QString>(u"Interrupted work — state must be checked: the app stopped during a step"_qs));
        QCOMPARE(rig.runner.liveLine(),
                 u"The previous step was interrupted; inspect its effects before continuing."_qs);
        // The correction is also written back. The runner's own copy is checked at once above, the
        // file only once the save has landed.
        QTRY_COMPARE_WITH_TIMEOUT(rig.recorded(u"kiosk"_qs)->state, State::Failed, 10000);
    }

    // The budget is 20 turns. Starting from 20, no agent call is made, not even the sign-in check.
    // Starting from 18, the bootstrap makes 19 and the first step 20, so the second step, which
    // would be turn 21, stays pending.
    void theTurnBudgetPausesBeforeTheTurnThatWouldPassIt_data()
    {
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("agentRuns");
        QTest::newRow("used up at the start") << 20 << u"pending pending"_qs << 0;
        // The bootstrap and the first step take the last two turns; the sign-in check runs too.
        QTest::newRow("used up after a step") << 18 << u"green pending"_qs << 3;
    }
    void theTurnBudgetPausesBeforeTheTurnThatWouldPassIt()
    {
        QFETCH(int, used);
        QFETCH(QString, expected);
        QFETCH(int, agentRuns);
        MissionRig rig;
        // There is no rule for the second step, because neither row may reach it.
        rig.claudeRules({claudeRule(u"STEP 1/2"_qs, done(u"fixed"_qs))});
        Mission mission = missionOf({stepOf(u"Fix"_qs), stepOf(u"Ship"_qs)});
        mission.turnsUsed = used;
        rig.store(u"kiosk"_qs, mission);
        rig.runner.start();
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Paused);
        QCOMPARE(statuses(*rig.runner.activeMission()), expected);
        // The same total in both rows: the budget is used up exactly and never passed.
        QCOMPARE(rig.runner.activeMission()->turnsUsed, 20);
        QCOMPARE(rig.runner.liveLine(), u"Turn budget used up (20) — mission paused."_qs);
        QCOMPARE(rig.recorded(u"kiosk"_qs)->state, State::Paused);
        // Counts every call of the fake, the sign-in check included, so it is one more than the
        // two turns taken in the second row.
        QCOMPARE(rig.claude.calls().size(), qsizetype(agentRuns));
    }

    // The follow-up asks for the verdict alone and costs a turn of its own: bootstrap, step and
    // follow-up make three. If it brings no verdict either, the step may have changed files
    // without saying so, so it is treated like interrupted work and needs a state check.
    void aReplyWithoutVerdictGetsOneFollowUpAndThenFails()
    {
        MissionRig rig;
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, u"I changed some files."_qs),
                         claudeRule(u"Your reply contained no verdict JSON"_qs, u"Still nothing."_qs)});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        rig.runner.start();
        QVERIFY(rig.runEnds());
        const QString text = u"Interrupted work — state must be checked: Claude Code: The agent returned no usable "
                             "verdict after work may have occurred."_qs;
        QCOMPARE(rig.runner.activeMission()->state, State::Failed);
        QCOMPARE(rig.runner.activeMission()->steps[0].evidence, std::optional<QString>(text));
        QCOMPARE(rig.runner.liveLine(), u"⚠️ "_qs + text);
        QCOMPARE(rig.runner.activeMission()->turnsUsed, 3);
    }

    // The limit can show up in two ways: in the limits file read between steps, or in the agent's
    // own error answer. Both have to lead to the same switch.
    void theClaudeLimitSwitchesToCodex_data()
    {
        QTest::addColumn<bool>("inTheBootstrap");
        QTest::newRow("a fresh limit reading, between steps") << false;
        // Claude Code's first run, the bootstrap, answers with its usage limit.
        QTest::newRow("the bootstrap's answer") << true;
    }
    void theClaudeLimitSwitchesToCodex()
    {
        QFETCH(bool, inTheBootstrap);
        MissionRig rig;
        // Claude is chosen and the fallback is turned on explicitly, so that the switch does not
        // depend on the default settings.
        rig.store().changeConfig([](WibbeltConfig& config) {
            config.aiProvider = u"claude"_qs;
            config.subscriptionFallback = true;
        });
        // The scripted output replaces the answer of run 1, the bootstrap. In the other row the
        // reading is 30 seconds old, well inside the 600 for which a reading counts.
        if (inTheBootstrap)
            test::writeFile(rig.claude.dir() + u"/1.jsonl"_qs,
                            "{\"type\":\"result\",\"is_error\":true,\"result\":\"You've hit your limit\","
                            "\"api_error\":\"usage_limit_reached\",\"session_id\":\"x\"}\n");
        else
            rig.setLimits(u"100"_qs, 30);
        rig.codex.setRules({QJsonObject{{"contains", "STEP 1/1"}, {"answer", done(u"via codex"_qs)}}});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        rig.runner.start();
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Done);
        QCOMPARE(rig.runner.activeMission()->steps[0].evidence, std::optional<QString>(u"via codex"_qs));
        QCOMPARE(rig.store().state().statusLine(), u"🎯 kiosk: mission accomplished ✅"_qs);
        // Checked for being empty first, since last() needs an entry.
        const auto calls = rig.codex.calls();
        QVERIFY(!calls.isEmpty());
        const QString prompt = calls.last().toObject().value("prompt").toString();
        // Codex does not have the Claude session, so its prompt carries the recorded step states
        // ahead of the step. The step is listed as running with nothing after the dash, because it
        // has no evidence yet.
        QVERIFY(prompt.contains(
            u"Recorded step states (do not repeat completed work):\n1. Fix: running — \n\nSTEP 1/1"_qs));
    }

    // The two sides of the boundary: a reading of exactly 600 seconds still counts, one second
    // more and it is ignored and the mission runs to its end.
    void aLimitReadingCountsOnlyWhileFresh_data()
    {
        QTest::addColumn<qint64>("capturedSecondsAgo");
        QTest::addColumn<bool>("stops");
        QTest::newRow("600 s old") << qint64(600) << true;
        QTest::newRow("601 s old") << qint64(601) << false;
    }
    void aLimitReadingCountsOnlyWhileFresh()
    {
        QFETCH(qint64, capturedSecondsAgo);
        QFETCH(bool, stops);
        MissionRig rig;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // A runner whose clock stands still, so that the age of the reading is exact.
        MissionRunner runner(rig.store(), [now] { return now; });
        // Written here instead of through setLimits(), which takes the real time: the age has to
        // be measured from the runner's fixed clock. The reset time lies an hour ahead, so the
        // limit has not expired in either row.
        test::writeFile(locations::supportDir() + u"/claude-limits.json"_qs,
                        u"{\"five_hour\":{\"used_percentage\":100,\"resets_at\":%1,\"captured_at\":%2}}"_qs
                            .arg(now.toSecsSinceEpoch() + 3600)
                            .arg(now.toSecsSinceEpoch() - capturedSecondsAgo)
                            .toUtf8());
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"ok"_qs))});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        // rig.store() prepared the rig's own runner, so this one has to be prepared separately
        // before it can start.
        runner.prepareForWindow(rig.project(u"kiosk"_qs).id);
        runner.start();
        QVERIFY(QTest::qWaitFor([&] { return !runner.isDriving(); }, 20000));
        // A stop at the limit leaves the mission in State::Failed, even though its message says
        // paused.
        QCOMPARE(runner.activeMission()->state, stops ? State::Failed : State::Done);
        if (stops)
            QCOMPARE(runner.liveLine(),
                     u"⚠️ Claude Code: Usage limit reached; mission paused before the next step"_qs);
    }

    // The limits are read again once a step's work is done, and once more after the wait for the
    // user's confirmation or approval: a reading that came meanwhile stops the mission before the
    // work that follows, one that went stale while the user decided does not.
    void aLimitReadingIsTakenAfterTheWorkAndAfterAGateWait_data()
    {
        // The rows combine where the run waits, who writes the reading (the agent at work or the
        // test during the wait), and how far the clock moves before the user answers.
        QTest::addColumn<Wait>("wait");
        QTest::addColumn<bool>("writtenDuringTheWait");
        QTest::addColumn<qint64>("waitSeconds");
        QTest::addColumn<bool>("stops");
        QTest::newRow("written while the agent works") << Wait::none << false << qint64(0) << true;
        QTest::newRow("written while the user decides") << Wait::confirmation << true << qint64(0) << true;
        QTest::newRow("600 s old after the wait") << Wait::confirmation << false << qint64(600) << true;
        QTest::newRow("601 s old after the wait") << Wait::confirmation << false << qint64(601) << false;
        // An approval gate waits before its step's work: the reading taken ahead of the wait
        // found nothing, so only the reading after it can stop the work.
        QTest::newRow("written while the approval waits") << Wait::approval << true << qint64(0) << true;
        QTest::newRow("600 s old after the approval") << Wait::approval << true << qint64(600) << true;
        QTest::newRow("601 s old after the approval") << Wait::approval << true << qint64(601) << false;
    }
    void aLimitReadingIsTakenAfterTheWorkAndAfterAGateWait()
    {
        QFETCH(Wait, wait);
        QFETCH(bool, writtenDuringTheWait);
        QFETCH(qint64, waitSeconds);
        QFETCH(bool, stops);
        MissionRig rig;
        const QDateTime start = QDateTime::currentDateTimeUtc();
        QDateTime now = start;
        // The clock reads `now` by reference, so assigning to the variable moves the runner's
        // time. It is declared before the runner and so outlives it.
        MissionRunner runner(rig.store(), [&now] { return now; });
        const QString limitsFile = locations::supportDir() + u"/claude-limits.json"_qs;
        // Captured at `start` and reset two hours later: even after the longest wait, 601 seconds,
        // only the reading's age can make it stop counting.
        const QString limits = u"{\"five_hour\":{\"used_percentage\":100,\"resets_at\":%1,\"captured_at\":%2}}"_qs
                                   .arg(start.toSecsSinceEpoch() + 7200)
                                   .arg(start.toSecsSinceEpoch());
        const auto writeLimits = [&] { test::writeFile(limitsFile, limits.toUtf8()); };
        // The first step's run shows a progress line before its verdict.
        const QString progress = u"Looking at the build"_qs;
        // Compact output has no line breaks, which keeps each event on one line of the .jsonl
        // file.
        const auto line = [](const QJsonObject& event) { return QJsonDocument(event).toJson(QJsonDocument::Compact); };
        // This scripts run 2, the first step, event by event. That is why the rules below name
        // only the second step.
        test::writeFile(
            rig.claude.dir() + u"/2.jsonl"_qs,
            line({{"type", "system"}, {"subtype", "init"}, {"session_id", "s"}}) + "\n"
                + line({{"type", "assistant"},
                        {"message",
                         QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", progress}}}}}}})
                + "\n"
                + line({{"type", "result"},
                        {"subtype", "success"},
                        {"is_error", false},
                        {"result", done(u"built"_qs)},
                        {"session_id", "s"}})
                + "\n");
        // Otherwise the first step's agent writes the reading while it works, as the agent's own
        // status line does.
        if (!writtenDuringTheWait) {
            // The folder has to exist before the fake agent writes the limits file into it.
            QVERIFY(QDir().mkpath(locations::supportDir()));
            // Maps the path of each file to be written to its content; the agent writes it during
            // run 2, before the runner's check after the work.
            test::writeFile(rig.claude.dir() + u"/2.writes.json"_qs,
                            QJsonDocument(QJsonObject{{limitsFile, limits}}).toJson());
        }
        rig.claudeRules({claudeRule(u"STEP 2/2"_qs, done(u"committed"_qs))});
        rig.store(
            u"kiosk"_qs,
            missionOf(
                {stepOf(u"Build"_qs, wait == Wait::approval ? MissionStep::Gate::Approval : MissionStep::Gate::Auto,
                        wait == Wait::confirmation ? MissionStep::Verify::User : MissionStep::Verify::Agent),
                 stepOf(u"Commit"_qs)}));
        runner.prepareForWindow(rig.project(u"kiosk"_qs).id);
        runner.start();
        if (wait != Wait::none) {
            QTRY_VERIFY_WITH_TIMEOUT(runner.gateWaiting(), 20000);
            // Written while the gate is open, after the earlier readings were taken, so only the
            // one taken after the wait can find it.
            if (writtenDuringTheWait)
                writeLimits();
            // The clock moves before the gate is resolved, because the reading that follows takes
            // its time from it. As the reading was captured at `start`, its age is then exactly
            // waitSeconds.
            now = start.addSecs(waitSeconds);
            runner.resolveGate(wait == Wait::approval ? GateDecision::approve : GateDecision::userVerified);
        }
        QVERIFY(QTest::qWaitFor([&] { return !runner.isDriving(); }, 20000));
        const Mission mission = *runner.activeMission();
        QCOMPARE(mission.state, stops ? State::Failed : State::Done);
        // Stopped after an approval, the step is still waiting and its agent never ran.
        const QString stoppedSteps = wait == Wait::approval ? u"gated pending"_qs : u"green pending"_qs;
        // After a confirmation the first step's work is done and stays green, so a stop only holds
        // back the second step.
        QCOMPARE(statuses(mission), stops ? stoppedSteps : u"green green"_qs);
        const auto calls = rig.claude.calls();
        const bool stepOneRan = std::ranges::any_of(
            calls, [](const QJsonObject& call) { return call.value("stdin").toString().startsWith(u"STEP 1/2"_qs); });
        // In the one combination of a stop and an approval gate the step's prompt must never have
        // been sent. With the reading at 601 seconds the approval lets the work begin, and it must
        // have been.
        QCOMPARE(stepOneRan, !(stops && wait == Wait::approval));
        if (stops)
            QCOMPARE(runner.liveLine(),
                     u"⚠️ Claude Code: Usage limit reached; mission paused before the next step"_qs);
    }

    // A missing Codex, when it is the chosen agent, ends the run with an error naming it, although
    // the fake Claude is still there to be found.
    void withCodexChosenAndMissingTheRunFails()
    {
        MissionRig rig;
        // Removes the link in the rig's tool folder, not the fake itself. It has to go before
        // start(), when the runner looks for its agent.
        QFile::remove(rig.fixture.root() + u"/bin/codex"_qs);
        rig.store().changeConfig([](WibbeltConfig& config) { config.aiProvider = u"codex"_qs; });
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        rig.runner.start();
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Failed);
        QCOMPARE(rig.runner.liveLine(), u"⚠️ Codex: Codex not found"_qs);
    }

    // While one project's mission is driven, opening another project's mission tab leaves the
    // runner with the driven mission, so that no step lands in the other project's record.
    void aRunKeepsItsProjectWhileAnotherTabIsShown()
    {
        MissionRig rig;
        // Two seconds of work leave time to switch tabs while the step is still running.
        test::writeFile(rig.claude.dir() + u"/2.sleep"_qs, "2");
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"ok"_qs))});
        Mission other = missionOf({stepOf(u"Other"_qs)});
        rig.store(u"atlas"_qs, other);
        // Stored last on purpose: rig.store() prepares the runner for its project, so this order
        // leaves it on kiosk.
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        rig.runner.start();
        QTRY_COMPARE_WITH_TIMEOUT(statuses(*rig.runner.activeMission()), u"running"_qs, 20000);
        rig.runner.prepareForWindow(rig.project(u"atlas"_qs).id);
        // Closing the tab, which shows no project at all, must not release the driven mission
        // either.
        rig.runner.prepareForWindow(std::nullopt);
        QCOMPARE(rig.runner.projectId(), std::optional<QUuid>(rig.project(u"kiosk"_qs).id));
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.recorded(u"kiosk"_qs)->state, State::Done);
        // The whole mission is compared, so a changed status, evidence or time in the other
        // project's record would show.
        QCOMPARE(rig.recorded(u"atlas"_qs), std::optional<Mission>(other));
    }

    void preparedForResumeReopensRedSteps_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("evidence"); // of the red first step
        QTest::addColumn<bool>("prepared");
        QTest::newRow("failed, plain red step") << State::Failed << u"tests fail"_qs << true;
        QTest::newRow("paused") << State::Paused << u"blocked"_qs << true;
        QTest::newRow("done") << State::Done << u"x"_qs << false;
        // What blocks a resume is evidence that begins with the interruption text. In the next row
        // the same text follows the user's note, and the mission may be resumed.
        QTest::newRow("failed, interrupted")
            << State::Failed << QString(MissionRunner::interruptionPrefix + u"the app stopped"_qs) << false;
        QTest::newRow("failed, checked") << State::Failed
                                         << QString(u"State checked by user. "_qs + MissionRunner::interruptionPrefix)
                                         << true;
    }
    // Works on a plain mission without a runner or store. Red steps go back to pending and lose
    // their evidence, green ones keep theirs.
    void preparedForResumeReopensRedSteps()
    {
        QFETCH(State, state);
        QFETCH(QString, evidence);
        Mission mission = missionOf({stepOf(u"A"_qs), stepOf(u"B"_qs)});
        mission.state = state;
        mission.turnsUsed = 7;
        mission.steps[0].status = Status::Red;
        mission.steps[0].evidence = evidence;
        mission.steps[1].status = Status::Green;
        mission.steps[1].evidence = u"ok"_qs;
        const auto prepared = MissionRunner::preparedForResume(mission);
        QTEST(prepared.has_value(), "prepared");
        // Rows that expect no result end here; the checks below dereference it.
        if (!prepared)
            return;
        QCOMPARE(prepared->state, State::Paused);
        QCOMPARE(statuses(*prepared), u"pending green"_qs);
        QVERIFY(!prepared->steps[0].evidence);
        QCOMPARE(prepared->steps[1].evidence, std::optional<QString>(u"ok"_qs));
        // The turns already used carry over, so resuming does not grant a new budget.
        QCOMPARE(prepared->turnsUsed, 7);
        QCOMPARE(prepared->updatedAt, mission.updatedAt);
    }

    // A paused mission can normally be resumed. A step still marked running overrides that, since
    // its effects are unknown, even without any evidence text.
    void aPausedMissionWithARunningStepCannotResume()
    {
        Mission mission = missionOf({stepOf(u"A"_qs)});
        mission.state = State::Paused;
        mission.steps[0].status = Status::Running;
        QVERIFY(MissionRunner::needsStateCheck(mission));
        QVERIFY(!MissionRunner::preparedForResume(mission));
    }

    // The run's save and the cancel's are handed to the pool one after the other, and would
    // otherwise land in whichever order its threads reach the record.
    void aCancelDuringARunsSaveIsWhatTheRecordKeeps_data()
    {
        // What a cancel leads to depends on the step: at the gate no work has been announced, so
        // the mission is Cancelled. Once the step is marked running it counts as interrupted, so
        // the mission is Failed.
        QTest::addColumn<MissionStep::Gate>("gate");
        QTest::addColumn<State>("heldState");
        QTest::addColumn<State>("cancelled");
        QTest::newRow("the gate's save") << MissionStep::Gate::Approval << State::Gated << State::Cancelled;
        QTest::newRow("the save before the work") << MissionStep::Gate::Auto << State::Running << State::Failed;
    }
    void aCancelDuringARunsSaveIsWhatTheRecordKeeps()
    {
        QFETCH(MissionStep::Gate, gate);
        QFETCH(State, heldState);
        QFETCH(State, cancelled);
        MissionRig rig;
        // Holds the save of the state named in the row. The cancel saves a different state, so the
        // hold does not pick it.
        HeldWrites writes([heldState](const Mission& mission) { return mission.state == heldState; });
        MissionRunner runner(rig.store(), {}, writes.write(rig.store().scanner()));
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"pushed"_qs))});
        // The rig stores the mission through the scanner directly, past the held writes, so this
        // save is not among those counted below.
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Push"_qs, gate)}));
        runner.prepareForWindow(rig.project(u"kiosk"_qs).id);
        runner.start();
        QTRY_VERIFY_WITH_TIMEOUT(writes.held(), 20000);
        runner.cancel();
        // The runner's own mission changes at once, while both saves are still waiting.
        QCOMPARE(runner.activeMission()->state, cancelled);
        // A cancel's write that did not wait for the held one lands at once; nothing marks that it
        // waits, so it has a while to land before the held one goes on.
        (void)QTest::qWaitFor([&writes] { return writes.landed() > 0; }, 300);
        writes.release();
        QVERIFY(QTest::qWaitFor([&] { return !runner.isDriving(); }, 20000));
        // The held save and the cancel's, and no others. Only when both have landed does the
        // comparison with the record show which came last.
        QTRY_COMPARE_WITH_TIMEOUT(writes.landed(), 2, 10000);
        QCOMPARE(rig.recorded(u"kiosk"_qs), runner.activeMission());
        QCOMPARE(rig.claude.calls().size(), 2); // the sign-in check and the bootstrap: no work began
    }

    // A step is announced on the live line and the status line only once its running state is
    // stored: while that save waits, neither names the step; once it landed, both do while the
    // agent works, and the store's row holds the running step.
    void aStepIsAnnouncedOnlyOnceItsSaveLanded()
    {
        MissionRig rig;
        HeldWrites writes([](const Mission& mission) { return mission.state == State::Running; });
        MissionRunner runner(rig.store(), {}, writes.write(rig.store().scanner()));
        // Declared after the runner, so it is run before the runner is destroyed. The runner's
        // destruction waits for a write under way, and one still held would block it for good.
        const auto releasedAtTheEnd = qScopeGuard([&writes] { writes.release(); }); // also when a check fails
        test::writeFile(rig.claude.dir() + u"/2.sleep"_qs, "60"); // the step's agent works until cancelled
        rig.claudeRules({claudeRule(u"STEP 1/1"_qs, done(u"pushed"_qs))});
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Push"_qs)}));
        runner.prepareForWindow(rig.project(u"kiosk"_qs).id);
        runner.start();
        QTRY_VERIFY_WITH_TIMEOUT(writes.held(), 20000);
        // The save is being held at this moment, so the step must not be named yet. The two lines
        // spell it differently: "step 1/1" here, "Step 1/1" on the live line.
        QVERIFY2(!rig.store().state().statusLine().contains(u"step 1/1"_qs),
                 qPrintable(rig.store().state().statusLine()));
        QVERIFY2(!runner.liveLine().contains(u"Step 1/1"_qs), qPrintable(runner.liveLine()));
        writes.release();
        // Polled because the announcement follows the save. The status line is compared right
        // after it without waiting, so both have to be set together.
        QTRY_COMPARE_WITH_TIMEOUT(runner.liveLine(), u"Claude · Step 1/1: Push"_qs, 20000);
        QCOMPARE(rig.store().state().statusLine(), u"🎯 kiosk: Claude, step 1/1 — Push"_qs);
        const auto rows = rig.store().state().cachedFolders;
        const auto row = std::ranges::find(rows, rig.project(u"kiosk"_qs).id, &FolderCache::id);
        QVERIFY(row != rows.end() && row->data && row->data->mission);
        QCOMPARE(statuses(*row->data->mission), u"running"_qs);
        rowIsWhatAReReadGives(rig, u"kiosk"_qs);
        // Ends the agent's 60 seconds early. The step was running, so the mission ends as Failed,
        // not Cancelled.
        runner.cancel();
        QVERIFY(QTest::qWaitFor([&] { return !runner.isDriving(); }, 20000));
        QCOMPARE(runner.activeMission()->state, State::Failed);
    }

    // Tests the write queue on its own, without a runner: a stop requested before the write begins
    // makes it return nothing and leaves the write function uncalled.
    void aStoppedRunsWriteIsDropped()
    {
        int written = 0;
        MissionRecordWrites writes([&written](const ProjectScanner::DiscoveredProject&, const Mission& mission) {
            ++written;
            WibbeltData record;
            record.mission = mission;
            return record;
        });
        // An empty project will do, since the write functions of this case ignore it.
        const ProjectScanner::DiscoveredProject project;
        const Mission mission = missionOf({stepOf(u"Fix"_qs)});
        std::stop_source run;
        const auto record = writes.write(project, mission, run.get_token());
        QVERIFY(record);
        QCOMPARE(record->mission, std::optional<Mission>(mission)); // the record as the write left it
        QCOMPARE(written, 1);
        run.request_stop();
        // The count stays at 1, which shows the write was skipped and not merely its result
        // dropped.
        QVERIFY(!writes.write(project, mission, run.get_token()));
        QCOMPARE(written, 1);
        QVERIFY(writes.write(project, mission)); // the user's own changes carry no stop
        QCOMPARE(written, 2);
        // The return type has to be spelled out: a lambda that only throws would be deduced to
        // return void and would not fit the write function.
        MissionRecordWrites failing([](const ProjectScanner::DiscoveredProject&, const Mission&) -> WibbeltData {
            throw std::runtime_error("disk full");
        });
        // A failing write reaches the caller as an exception, so it cannot be mistaken for the
        // empty result of a stopped run.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.write(project, mission));
    }

    // No step was under way, so the mission ends as Cancelled and needs no state check. The gate
    // is gone as soon as cancel() returns, before the run has ended.
    void cancellingAWaitingMissionCancelsIt()
    {
        MissionRig rig;
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Push"_qs, MissionStep::Gate::Approval)}));
        rig.runner.start();
        QTRY_VERIFY_WITH_TIMEOUT(rig.runner.gateWaiting(), 20000);
        rig.runner.cancel();
        QVERIFY(!rig.runner.gateWaiting());
        QVERIFY(rig.runEnds());
        QCOMPARE(rig.runner.activeMission()->state, State::Cancelled);
        QCOMPARE(rig.runner.liveLine(), u"Mission cancelled."_qs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.recorded(u"kiosk"_qs)->state, State::Cancelled, 10000);
        rig.runner.cancel(); // a finished mission stays as it is
        QCOMPARE(rig.runner.activeMission()->state, State::Cancelled);
    }

    // The write of a cancelled plan that the runner handed the pool ends before the runner has
    // gone, so that the write it calls (here the test's own, held) may go with it. The write is
    // released once the runner is gone, or after a second in which it does not go.
    void aRecordWriteUnderWayEndsBeforeTheRunnerGoes()
    {
        MissionRig rig;
        HeldWrites writes([](const Mission& mission) { return mission.state == State::Cancelled; });
        // On the heap, so that the test decides when it is destroyed and can watch that from
        // outside.
        auto runner = std::make_unique<MissionRunner>(rig.store(), MissionRunner::Clock(),
                                                      writes.write(rig.store().scanner()));
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        runner->prepareForWindow(rig.project(u"kiosk"_qs).id);
        // Hands the pool the save of the cancelled plan, which is the write being held.
        runner->discard();
        QTRY_VERIFY_WITH_TIMEOUT(writes.held(), 20000);
        std::mutex lock;
        std::condition_variable changed;
        bool gone = false;
        bool goneBeforeTheRelease = false;
        // The signal comes from QObject's destructor, after MissionRunner's own part has been
        // destroyed, so it marks the point at which the runner no longer waits for anything.
        QObject::connect(runner.get(), &QObject::destroyed, [&] {
            const std::lock_guard guard(lock);
            gone = true;
            changed.notify_all();
        });
        // The release has to come from another thread, as reset() below blocks this one until the
        // held write has ended.
        std::thread releasing([&] {
            std::unique_lock guard(lock);
            // If the runner does not wait for its write, `gone` is set within the second and the
            // check below fails. If it does wait, the second runs out, the write is released and
            // reset() can return.
            changed.wait_for(guard, std::chrono::seconds(1), [&] { return gone; });
            goneBeforeTheRelease = gone;
            guard.unlock();
            writes.release();
        });
        runner.reset();
        // Joined before the result is read and before the lock and flags that the thread uses go
        // out of scope.
        releasing.join();
        QVERIFY(!goneBeforeTheRelease);
        QCOMPARE(writes.landed(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(rig.recorded(u"kiosk"_qs)->state, State::Cancelled, 10000);
    }

    // Discarding empties the runner at once, both mission and project, but does not erase the
    // plan: the record keeps it as Cancelled.
    void discardingAPlanKeepsItCancelledInTheRecord()
    {
        MissionRig rig;
        rig.store(u"kiosk"_qs, missionOf({stepOf(u"Fix"_qs)}));
        rig.runner.discard();
        QVERIFY(!rig.runner.activeMission());
        QVERIFY(!rig.runner.projectId());
        QTRY_COMPARE_WITH_TIMEOUT(rig.recorded(u"kiosk"_qs)->state, State::Cancelled, 10000);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it.
TAVRIN_TEST(MissionRunnerTest)

#include "MissionRunnerTest.moc"
