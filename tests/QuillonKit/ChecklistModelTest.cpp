/*
 * Tests the checklist model's loading, verdicts and sending, mostly against a rig that stands in
 * for the service. The rig hands the model a fetch and a submit that record each call, may park on
 * a CallHold, and then answer or throw, which lets a test choose the order in which overlapping
 * calls end. The last tests connect the model to a kit instead, with no kit at all, before
 * sign-in, and with a scripted service. Error text and log lines are compared, so locale and log
 * are reset before each test.
 */
#include "QuillonKit/Checklists/QVNChecklistModel.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Builds a task titled "Task <id>". Without mineStatus the task has no own run at all, which
// differs from having a run that did not pass.
ChecklistTask task(const QString& id, std::vector<QString> steps = {}, std::optional<QString> mineStatus = {})
{
    // The values are matched to the fields by position, so a change in the order of
    // ChecklistTask's fields must be followed here.
    ChecklistTask made{id, u"Task "_qs + id, std::nullopt, std::move(steps), std::nullopt, std::nullopt};
    if (mineStatus)
        made.mine = ChecklistRun{*mineStatus, {}, std::nullopt, std::nullopt};
    return made;
}

QStringList idsOf(const std::vector<ChecklistTask>& tasks)
{
    QStringList ids;
    for (const ChecklistTask& t : tasks)
        ids << t.id;
    return ids;
}

// One fetch or submit the test answers when it likes: parked until released.
struct PendingCall {
    CallHold hold;
    std::optional<std::vector<ChecklistTask>> tasks; // none: the fetch fails
    std::optional<QString> status; // none: the submit fails
};

// The arguments of one submit as the model passed them, kept even when that submit fails later.
struct SubmitSeen {
    QString taskId;
    std::vector<ChecklistStepResult> results;
    std::optional<QString> summary;
};

// A model whose fetches and submits wait for the test, each on its own hold.
struct ModelRig {
    // Shared ownership lets the waiting coroutine and the test use the same call, and the vector
    // may grow meanwhile without moving it.
    std::vector<std::shared_ptr<PendingCall>> fetches;
    std::vector<std::shared_ptr<PendingCall>> submits;
    std::vector<SubmitSeen> submitted;
    // Answers of calls the test does not hold, in order.
    std::deque<std::optional<std::vector<ChecklistTask>>> fetchAnswers;
    // Both flags are read when a call starts. Changing one later neither parks nor frees a call
    // already under way; that takes release() on its own hold.
    bool holdFetches = false;
    bool holdSubmits = false;
    std::optional<QString> submitStatus = u"passed"_qs;
    // Declared last, so the model is built after the members its callbacks use and destroyed
    // before them. The callbacks keep the rig's address, so a rig must stay where it was made.
    QVNChecklistModel model{[this] { return fetch(); },
                            [this](QString id, std::vector<ChecklistStepResult> results, std::optional<QString> s) {
                                return submit(std::move(id), std::move(results), std::move(s));
                            }};

    QCoro::Task<std::vector<ChecklistTask>> fetch()
    {
        auto call = std::make_shared<PendingCall>();
        // The answer is taken when the call starts, not when it is released, so answers belong to
        // fetches in calling order whatever order they end in. With the queue empty the fetch
        // fails with 503.
        if (!fetchAnswers.empty()) {
            call->tasks = fetchAnswers.front();
            fetchAnswers.pop_front();
        }
        call->hold.closed = holdFetches;
        // Stored before waiting, so that the test can reach the hold of a call that is parked.
        fetches.push_back(call);
        auto passing = call->hold.pass();
        // With an open hold this goes straight on, and a load is finished by the time load()
        // returns.
        co_await passing;
        if (!call->tasks)
            throw QuillonKitError::httpStatus(503, u"down"_qs);
        co_return *call->tasks;
    }
    QCoro::Task<QString> submit(QString id, std::vector<ChecklistStepResult> results, std::optional<QString> summary)
    {
        // Recorded before the hold and before a possible failure, so the list counts submits that
        // were started, not those that succeeded.
        submitted.push_back({id, results, summary});
        auto call = std::make_shared<PendingCall>();
        call->status = submitStatus;
        call->hold.closed = holdSubmits;
        submits.push_back(call);
        auto passing = call->hold.pass();
        co_await passing;
        if (!call->status)
            throw QuillonKitError::httpStatus(500, u"broken"_qs);
        co_return *call->status;
    }
    // Starts a load without waiting for it. QCoro tasks run at once and go on when the task object
    // is dropped, so a held load stays out after this returns, while one that is not held is
    // already done.
    void load()
    {
        auto loading = model.load();
        Q_UNUSED(loading);
    }
    // Waits for the send to end, so a test that holds a submit must call model.send() itself and
    // keep the task.
    bool send() { return finish(model.send()); }
};

} // namespace

class ChecklistModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row. The error texts are expected in English unless a row says
    // otherwise, and the log is counted, so lines from earlier tests must go.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English));
        qvnlog::clear();
    }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void aLoadThatStartedEarlierNeverReplacesALaterOne_data()
    {
        QTest::addColumn<bool>("earlierFails");
        QTest::addColumn<bool>("laterFails");
        QTest::addColumn<bool>("laterEndsFirst");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("in order") << false << false << false << QStringList{u"new"_qs};
        QTest::newRow("the later answer first") << false << false << true << QStringList{u"new"_qs};
        // A failed load does not bar an older one: the later load brought nothing, so the earlier
        // answer is still the newest there is.
        QTest::newRow("the later one fails, the earlier lands after it")
            << false << true << true << QStringList{u"old"_qs};
        QTest::newRow("the earlier one fails") << true << false << false << QStringList{u"new"_qs};
        // With no answer from either load, the list from the first, finished load stays.
        QTest::newRow("both fail") << true << true << true << QStringList{u"before"_qs};
    }
    void aLoadThatStartedEarlierNeverReplacesALaterOne()
    {
        QFETCH(bool, earlierFails);
        QFETCH(bool, laterFails);
        QFETCH(bool, laterEndsFirst);
        QFETCH(QStringList, shown);
        ModelRig rig;
        rig.fetchAnswers.push_back(std::vector{task(u"before"_qs)});
        rig.load();
        QCOMPARE(idsOf(rig.model.tasks()), QStringList{u"before"_qs});
        // Set only after the first load, which has to finish at once to give the list its "before"
        // content.
        rig.holdFetches = true;
        rig.fetchAnswers.push_back(earlierFails ? std::nullopt : std::optional(std::vector{task(u"old"_qs)}));
        rig.fetchAnswers.push_back(laterFails ? std::nullopt : std::optional(std::vector{task(u"new"_qs)}));
        rig.load();
        rig.load();
        QCOMPARE(rig.fetches.size(), 3u);
        // Index 0 is the finished load, so the two overlapping ones are 1 and 2 in the order they
        // started.
        const auto earlier = rig.fetches.at(1);
        const auto later = rig.fetches.at(2);
        // Each load's end is one change.
        QSignalSpy ends(&rig.model, &QVNChecklistModel::changed);
        (laterEndsFirst ? later : earlier)->hold.release();
        // release() resumes the waiting call from the event loop, so the end has to be waited for.
        QTRY_COMPARE(ends.size(), 1);
        // One load is still out: the list is still loading.
        QVERIFY(rig.model.loading());
        (laterEndsFirst ? earlier : later)->hold.release();
        QTRY_COMPARE(ends.size(), 2);
        // Only the end of the last load out clears the flag, whichever of the two that is.
        QVERIFY(!rig.model.loading());
        QCOMPARE(idsOf(rig.model.tasks()), shown);
    }

    void onlyAPassedOwnRunClosesATask_data()
    {
        QTest::addColumn<QStringList>("statuses"); // "-" for no own run
        QTest::addColumn<int>("open");
        QTest::newRow("no runs") << QStringList{u"-"_qs, u"-"_qs} << 2;
        QTest::newRow("passed") << QStringList{u"passed"_qs, u"-"_qs} << 1;
        QTest::newRow("failed and incomplete") << QStringList{u"failed"_qs, u"incomplete"_qs} << 2;
        // The status is compared exactly; "Passed" and "PASSED" leave their tasks open.
        QTest::newRow("passed in other letters") << QStringList{u"Passed"_qs, u"PASSED"_qs} << 2;
        QTest::newRow("all passed") << QStringList{u"passed"_qs, u"passed"_qs} << 0;
    }
    void onlyAPassedOwnRunClosesATask()
    {
        QFETCH(QStringList, statuses);
        QFETCH(int, open);
        ModelRig rig;
        std::vector<ChecklistTask> tasks;
        // The ids are the positions "0", "1" and so on, read from the vector's size before the new
        // task is added.
        for (const QString& status : statuses)
            tasks.push_back(
                task(QString::number(tasks.size()), {}, status == u"-" ? std::nullopt : std::optional(status)));
        rig.fetchAnswers.push_back(tasks);
        rig.load();
        QCOMPARE(rig.model.openCount(), open);
    }

    // Giving the same verdict twice withdraws it, and giving the other one replaces it. The next
    // open step is the lowest without a verdict: after "3+" and "1-" that is 2. One verdict is
    // enough to send, so a run need not be complete.
    void verdictsToggleAndTheNextOpenStepFollows_data()
    {
        QTest::addColumn<int>("stepCount");
        QTest::addColumn<QStringList>("taps"); // "<step>+" works, "<step>-" does not work
        QTest::addColumn<QString>("verdicts"); // "<step><+|->" in step order
        QTest::addColumn<int>("nextOpen"); // 0: none
        QTest::addColumn<bool>("canSend");
        QTest::newRow("nothing given") << 3 << QStringList{} << QString() << 1 << false;
        QTest::newRow("works twice withdraws") << 3 << QStringList{u"1+"_qs, u"1+"_qs} << QString() << 1 << false;
        QTest::newRow("works then not") << 3 << QStringList{u"1+"_qs, u"1-"_qs} << u"1-"_qs << 2 << true;
        QTest::newRow("steps 1 and 3") << 3 << QStringList{u"3+"_qs, u"1-"_qs} << u"1-3+"_qs << 2 << true;
        QTest::newRow("all three") << 3 << QStringList{u"2+"_qs, u"3+"_qs, u"1+"_qs} << u"1+2+3+"_qs << 0 << true;
        // A task without steps can take no verdict, so it has no open step and can never be sent.
        QTest::newRow("no steps") << 0 << QStringList{} << QString() << 0 << false;
    }
    void verdictsToggleAndTheNextOpenStepFollows()
    {
        QFETCH(int, stepCount);
        QFETCH(QStringList, taps);
        QFETCH(QString, verdicts);
        QFETCH(int, nextOpen);
        QFETCH(bool, canSend);
        ModelRig rig;
        std::vector<QString> steps;
        for (int i = 1; i <= stepCount; ++i)
            steps.push_back(u"step "_qs + QString::number(i));
        rig.model.open(task(u"t"_qs, steps));
        // Note and summary are set in each row, including those that expect canSend to be false:
        // words without a verdict do not make a run.
        rig.model.setNote(2, u"typed"_qs);
        rig.model.setSummary(u"summary"_qs);
        // "3+" becomes set(3, true). Only the first character is read as the step, so the rows
        // must keep to steps 1 to 9.
        for (const QString& tap : taps)
            rig.model.set(tap.left(1).toLongLong(), tap.endsWith(u'+'));
        QString given;
        for (const auto& [step, passed] : rig.model.verdicts())
            given += QString::number(step) + (passed ? u'+' : u'-');
        QCOMPARE(given, verdicts);
        // Steps count from 1, which leaves 0 free to mean none.
        QCOMPARE(rig.model.nextOpenStep().value_or(0), nextOpen);
        QCOMPARE(rig.model.canSend(), canSend);
        // Each verdict takes two characters, so "1-3+" stands for two answered steps.
        QCOMPARE(rig.model.answeredCount(), int(verdicts.size() / 2));
    }

    // The verdicts are given as 3 then 1 and must go out as 1 then 3. Notes are trimmed and a
    // blank one becomes nullopt, as does the blank summary. Step 2 has a note but no verdict and
    // step 4 has neither, so both stay out.
    void aRunSendsTheGivenVerdictsInStepOrderWithTrimmedWords()
    {
        ModelRig rig;
        rig.model.open(task(u"t-1"_qs, {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}));
        rig.model.set(3, false);
        rig.model.set(1, true);
        rig.model.setNote(3, u"  crashed\n"_qs);
        rig.model.setNote(1, u"   "_qs);
        rig.model.setNote(2, u"no verdict, not sent"_qs);
        rig.model.setSummary(u" \n "_qs);
        // No fetch answer is scripted, so the reload after the run fails; the run still counts as
        // sent.
        QVERIFY(rig.send());
        QCOMPARE(rig.submitted.size(), 1u);
        QCOMPARE(rig.submitted.at(0).taskId, u"t-1"_qs);
        QCOMPARE(rig.submitted.at(0).results,
                 (std::vector<ChecklistStepResult>{{1, true, std::nullopt}, {3, false, u"crashed"_qs}}));
        QCOMPARE(rig.submitted.at(0).summary, std::nullopt);
    }

    // The list is reloaded while sending() is still true. Whoever reacts to the flag falling then
    // finds the new status already in the list and not the state from before the run.
    void aSentRunGoesBackToTheListReloadedBeforeSendingEnds()
    {
        ModelRig rig;
        rig.fetchAnswers.push_back(std::vector{task(u"t-1"_qs, {u"a"_qs})});
        // The answer for the reload after sending; the one before it has no own run, which tells
        // the two apart.
        rig.fetchAnswers.push_back(std::vector{task(u"t-1"_qs, {u"a"_qs}, u"failed"_qs)});
        rig.load();
        rig.model.open(rig.model.tasks().front());
        rig.model.set(1, false);
        rig.model.setSummary(u" broke "_qs);
        rig.submitStatus = u"failed"_qs;
        // What the list held at the moment the send let go of its flag.
        std::optional<std::vector<ChecklistTask>> heldWhenDone;
        bool wasSending = false;
        // Remembers the flag from the last change to catch the step from true to false, and copies
        // the list at that very moment. Looking after send() has ended could not show the order.
        connect(&rig.model, &QVNChecklistModel::changed, this, [&] {
            if (wasSending && !rig.model.sending())
                heldWhenDone = rig.model.tasks();
            wasSending = rig.model.sending();
        });
        QVERIFY(rig.send());
        QCOMPARE(rig.submitted.at(0).summary, u"broke"_qs);
        // This is the status the service answered. A run with status "failed" is still a
        // successful send.
        QCOMPARE(rig.model.lastStatus(), u"failed"_qs);
        QVERIFY(!rig.model.current());
        QVERIFY(rig.model.verdicts().empty());
        QVERIFY(rig.model.summary().isEmpty());
        QVERIFY(heldWhenDone);
        QCOMPARE(heldWhenDone->front().mine->status, u"failed"_qs);
        // The open task and its verdicts were cleared, so the same run cannot go out twice.
        QVERIFY(!rig.model.canSend());
    }

    void aFailedRunKeepsWhatWasGivenAndSaysWhy_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("English") << u"en"_qs << u"Could not send: "_qs;
        QTest::newRow("German") << u"de"_qs << u"Senden fehlgeschlagen: "_qs;
    }
    void aFailedRunKeepsWhatWasGivenAndSaysWhy()
    {
        QFETCH(QString, language);
        QFETCH(QString, prefix);
        QLocale::setDefault(QLocale(language));
        ModelRig rig;
        rig.submitStatus = std::nullopt;
        rig.model.open(task(u"t-1"_qs, {u"a"_qs, u"b"_qs}));
        rig.model.set(2, false);
        rig.model.setNote(2, u"froze"_qs);
        rig.model.setSummary(u"later"_qs);
        QVERIFY(!rig.send());
        // Built from the same error the rig throws, so the test fixes the prefix and not the
        // wording of the error.
        const QString reason = QString::fromUtf8(QuillonKitError::httpStatus(500, u"broken"_qs).what());
        QCOMPARE(rig.model.error(), prefix + reason);
        QVERIFY(rig.model.current());
        QCOMPARE(rig.model.verdicts(), (std::map<qint64, bool>{{2, false}}));
        QCOMPARE(rig.model.notes().at(2), u"froze"_qs);
        QCOMPARE(rig.model.summary(), u"later"_qs);
        QVERIFY(!rig.model.sending());
        // The log line is the same in both languages; only the text for the tester is translated.
        QCOMPARE(qvnlog::lines().filter(u"Checklist send failed: "_qs + reason).size(), 1);
        // The prepared run can go again.
        QVERIFY(rig.model.canSend());
    }

    // The first submit is parked, so sending() stays true. The second send returns false without
    // waiting and without reaching the submit callback, which the single recorded submit shows.
    void aSecondSendWhileOneIsOutIsRefused()
    {
        ModelRig rig;
        rig.holdSubmits = true;
        rig.model.open(task(u"t-1"_qs, {u"a"_qs}));
        rig.model.set(1, true);
        // The task is kept so that its result can be read once the hold is open.
        auto first = rig.model.send();
        QVERIFY(rig.model.sending());
        QVERIFY(!rig.send());
        QCOMPARE(rig.submitted.size(), 1u);
        rig.submits.front()->hold.release();
        QVERIFY(finish(std::move(first)));
    }

    // A reload swaps the open task for its new copy, here seen by the title. If the task is no
    // longer listed, the old copy stays open. In both cases the verdict already given survives.
    void aReloadRenewsTheOpenTaskWhileItIsStillListed_data()
    {
        QTest::addColumn<QStringList>("reloaded");
        QTest::addColumn<QString>("title");
        QTest::newRow("still listed") << QStringList{u"x"_qs, u"t-1"_qs} << u"fresh"_qs;
        QTest::newRow("gone") << QStringList{u"x"_qs} << u"Task t-1"_qs;
    }
    void aReloadRenewsTheOpenTaskWhileItIsStillListed()
    {
        QFETCH(QStringList, reloaded);
        QFETCH(QString, title);
        ModelRig rig;
        std::vector<ChecklistTask> fresh;
        for (const QString& id : reloaded) {
            fresh.push_back(task(id, {u"a"_qs}));
            fresh.back().title = u"fresh"_qs;
        }
        rig.fetchAnswers.push_back(fresh);
        rig.model.open(task(u"t-1"_qs, {u"a"_qs}));
        rig.model.set(1, true);
        rig.load();
        QCOMPARE(rig.model.current()->title, title);
        QCOMPARE(rig.model.answeredCount(), 1);
    }

    void aFailedLoadIsLoggedAndKeepsTheList()
    {
        ModelRig rig;
        rig.fetchAnswers.push_back(std::vector{task(u"a"_qs)});
        rig.fetchAnswers.push_back(std::nullopt);
        rig.load();
        rig.load();
        QCOMPARE(idsOf(rig.model.tasks()), QStringList{u"a"_qs});
        QCOMPARE(qvnlog::lines().filter(u"Checklist load failed: "_qs).size(), 1);
        // error() tells of a failed send; a failed load is only logged.
        QVERIFY(!rig.model.error());
    }

    // With an empty kit source a load is no failure: it gives an empty list and logs nothing. A
    // send cannot pass over the missing kit and reports missingActiveSession.
    void withoutAKitTheListIsEmptyAndARunFails()
    {
        QVNChecklistModel model(QVNChecklistModel::kitFetch({}), QVNChecklistModel::kitSubmit({}));
        finish(model.load());
        QVERIFY(model.tasks().empty());
        QVERIFY(qvnlog::lines().isEmpty());
        model.open(task(u"t-1"_qs, {u"a"_qs}));
        model.set(1, true);
        QVERIFY(!finish(model.send()));
        QCOMPARE(model.error(),
                 u"Could not send: "_qs + QString::fromUtf8(QuillonKitError::missingActiveSession().what()));
    }

    void beforeSignInTheKitsChecklistIsEmptyWithoutAsking()
    {
        // Declared before the kit, so the service outlives the kit that talks to it.
        FakeTesterService service;
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        // No stored token, and the service refuses to mint one.
        service.answer("/auth/tester/anonymous", {tavrin::test::StubReply{503, "{}", {}, 0}});
        // Scripted with a task on purpose: if the kit did ask, the list would not be empty.
        service.answer("/v1/testers/me/checklist", {answered(R"({"tasks":[{"id":"a"}]})")});
        kit.start();
        // Drops whatever the start logged, so that the check at the end sees only the load.
        qvnlog::clear();
        QVNChecklistModel model(QVNChecklistModel::kitFetch(kit.context.kitSource()),
                                QVNChecklistModel::kitSubmit(kit.context.kitSource()));
        finish(model.load());
        QVERIFY(model.tasks().empty());
        QVERIFY(service.requestsTo("/v1/testers/me/checklist").isEmpty());
        QVERIFY(qvnlog::lines().filter(u"Checklist"_qs).isEmpty());
    }

    // Follows one task the whole way: from the service's JSON into the list, through open and a
    // verdict, and out again to the runs path that carries its id.
    void theKitsChecklistReachesTheModelAndARunGoesOut()
    {
        ServiceKit kit;
        kit.service.answer("/v1/testers/me/checklist",
                           {answered(R"({"tasks":[{"id":"t-1","title":"Export","steps":["Open","Save"]}]})")});
        kit.service.answer("/v1/testers/me/checklist/t-1/runs", {answered(R"({"status":"passed"})")});
        QVNChecklistModel model(QVNChecklistModel::kitFetch(kit.kit.context.kitSource()),
                                QVNChecklistModel::kitSubmit(kit.kit.context.kitSource()));
        finish(model.load());
        QCOMPARE(idsOf(model.tasks()), QStringList{u"t-1"_qs});
        model.open(model.tasks().front());
        model.set(2, true);
        QVERIFY(finish(model.send()));
        QCOMPARE(model.lastStatus(), u"passed"_qs);
        const auto runs = kit.service.requestsTo("/v1/testers/me/checklist/t-1/runs");
        QCOMPARE(runs.size(), 1);
        // The task has two steps but only step 2 got a verdict, so one result is sent.
        QCOMPARE(sentBody(runs.front()).value(u"step_results"_qs).toArray().size(), 1);
    }
};

TAVRIN_TEST(ChecklistModelTest)
#include "ChecklistModelTest.moc"
