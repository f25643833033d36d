#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/RecordDecodes.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

const QByteArray checklistListPath = "/v1/testers/me/checklist";
const QByteArray mintPath = "/auth/tester/anonymous";

using GuidedCall = std::function<QCoro::Task<>(QuillonKit&)>;

// A call's answer dropped: the rows below are about what went out.
template <typename T>
QCoro::Task<> settle(QCoro::Task<T> call)
{
    co_await call;
}

// The guided-work calls a table row names, each with the arguments its row is about.
GuidedCall guidedWorkCall(const QString& name)
{
    using Verdicts = std::map<qint64, bool>;
    const std::map<QString, GuidedCall> calls{
        {u"start"_qs, [](QuillonKit& k) { return k.tasks().startTaskAssignment(u"a/1"_qs); }},
        {u"complete"_qs, [](QuillonKit& k) { return k.tasks().completeTaskAssignment(u"a 2"_qs); }},
        {u"verify without verdicts"_qs, [](QuillonKit& k) { return k.tasks().verifyRetest(u"b-1"_qs, std::nullopt); }},
        {u"verify with verdicts"_qs,
         [](QuillonKit& k) {
             return k.tasks().verifyRetest(u"b/../x"_qs, Verdicts{{3, true}, {1, false}});
         }},
        {u"reopen"_qs, [](QuillonKit& k) { return k.tasks().reopenRetest(u"b-1"_qs, u"still broken"_qs, Verdicts{}); }},
        {u"run"_qs,
         [](QuillonKit& k) {
             return settle(k.tasks().submitChecklistRun(u"t?1"_qs, {{2, true, std::nullopt}, {1, false, u"crash"_qs}},
                                                        std::nullopt));
         }},
        {u"run with summary"_qs,
         [](QuillonKit& k) { return settle(k.tasks().submitChecklistRun(u"t-1"_qs, {}, u"fine"_qs)); }},
        {u"configured tasks"_qs, [](QuillonKit& k) { return settle(k.tasks().getTasks(std::nullopt)); }},
        {u"other project's tasks"_qs, [](QuillonKit& k) { return settle(k.tasks().getTasks(u"p&q=1"_qs)); }},
        {u"pending retests"_qs, [](QuillonKit& k) { return settle(k.tasks().getMyRetests(u"pending"_qs)); }},
        {u"odd status filter"_qs, [](QuillonKit& k) { return settle(k.tasks().getMyRetests(u"a&b"_qs)); }},
        {u"all retests"_qs, [](QuillonKit& k) { return settle(k.tasks().getMyRetests(std::nullopt)); }},
        {u"assignments"_qs, [](QuillonKit& k) { return settle(k.tasks().getAssignedTasks()); }},
    };
    return calls.at(name);
}

void runGuidedWork(ServiceKit& kit, const GuidedCall& call)
{
    kit.kit.onKit([k = kit.kit.kit, call]() -> QCoro::Task<> {
        auto running = call(*k);
        co_await running;
    });
}

std::vector<ChecklistTask> readTheChecklist(ServiceKit& kit)
{
    return kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<std::vector<ChecklistTask>> {
        auto read = k->tasks().getChecklist();
        co_return co_await read;
    });
}

} // namespace

class GuidedWorkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachCallSendsItsMethodPathAndBody_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body"); // empty: a read without a body
        QTest::newRow("start") << u"start"_qs << QByteArray("PUT") << QByteArray("/v1/testers/tasks/a%2F1/start")
                               << QByteArray("{}");
        QTest::newRow("complete") << u"complete"_qs << QByteArray("PUT")
                                  << QByteArray("/v1/testers/tasks/a%202/complete") << QByteArray("{}");
        QTest::newRow("verify without verdicts") << u"verify without verdicts"_qs << QByteArray("POST")
                                                 << QByteArray("/v1/testers/me/retests/b-1/verify") << QByteArray("{}");
        QTest::newRow("verify with verdicts")
            << u"verify with verdicts"_qs << QByteArray("POST")
            << QByteArray("/v1/testers/me/retests/b%2F..%2Fx/verify")
            << QByteArray(R"({"step_results":[{"step":1,"passed":false},{"step":3,"passed":true}]})");
        QTest::newRow("reopen") << u"reopen"_qs << QByteArray("POST") << QByteArray("/v1/testers/me/retests/b-1/reopen")
                                << QByteArray(R"({"reason":"still broken","step_results":[]})");
        QTest::newRow("run") << u"run"_qs << QByteArray("POST") << QByteArray("/v1/testers/me/checklist/t%3F1/runs")
                             << QByteArray(R"({"project_id":"proj-1","step_results":[{"step":2,"passed":true},
                                              {"step":1,"passed":false,"note":"crash"}]})");
        QTest::newRow("run with summary")
            << u"run with summary"_qs << QByteArray("POST") << QByteArray("/v1/testers/me/checklist/t-1/runs")
            << QByteArray(R"({"project_id":"proj-1","step_results":[],"summary":"fine"})");
        QTest::newRow("configured tasks")
            << u"configured tasks"_qs << QByteArray("GET") << QByteArray("/v1/tasks?projectId=proj-1") << QByteArray();
        QTest::newRow("other project's tasks") << u"other project's tasks"_qs << QByteArray("GET")
                                               << QByteArray("/v1/tasks?projectId=p%26q%3D1") << QByteArray();
        QTest::newRow("pending retests") << u"pending retests"_qs << QByteArray("GET")
                                         << QByteArray("/v1/testers/me/retests?status=pending") << QByteArray();
        QTest::newRow("odd status filter") << u"odd status filter"_qs << QByteArray("GET")
                                           << QByteArray("/v1/testers/me/retests?status=a%26b") << QByteArray();
        QTest::newRow("all retests") << u"all retests"_qs << QByteArray("GET") << QByteArray("/v1/testers/me/retests")
                                     << QByteArray();
        QTest::newRow("assignments") << u"assignments"_qs << QByteArray("GET") << QByteArray("/v1/testers/tasks")
                                     << QByteArray();
    }
    void eachCallSendsItsMethodPathAndBody()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        ServiceKit kit;
        const QByteArray bare = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
        const QByteArray answer = bare == "/v1/tasks" ? QByteArray("[]")
            : bare == "/v1/testers/me/retests"        ? QByteArray(R"({"retests":[]})")
            : bare == "/v1/testers/tasks"             ? QByteArray(R"({"tasks":[],"total":0,"completed":0})")
                                                      : QByteArray(R"({"status":"recorded"})");
        kit.service.answer(bare, {answered(answer)});
        runGuidedWork(kit, guidedWorkCall(call));
        const auto sent = kit.service.requestsTo(bare);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).method, method);
        QCOMPARE(sent.at(0).path, path);
        QCOMPARE(sent.at(0).headers.value("authorization"), QByteArray("Bearer tok"));
        if (body.isEmpty())
            QVERIFY(sent.at(0).body.isEmpty());
        else
            QCOMPARE(sentBody(sent.at(0)), QJsonDocument::fromJson(body).object());
    }

    void answersDecodeWithTheirRequiredKeys_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        const QByteArray preset = R"({"id":"p","projectId":"proj-1","title":"Pay","description":"d","isActive":true,
            "createdAt":"c","updatedAt":"u","steps":[{"order":1,"title":"Open"}]})";
        QTest::newRow("preset") << u"preset"_qs << preset << true;
        QTest::newRow("preset step without title")
            << u"preset"_qs << QByteArray(preset).replace(R"("title":"Open")", R"("name":"Open")") << false;
        QTest::newRow("preset without isActive")
            << u"preset"_qs << QByteArray(preset).replace(R"("isActive":true,)", "") << false;
        QTest::newRow("assignments") << u"assignments"_qs
                                     << QByteArray(R"({"tasks":[{"assignmentId":"a","taskPresetId":"p","status":"open",
                                                      "name":"n"}],"total":1,"completed":0})")
                                     << true;
        QTest::newRow("assignment without name")
            << u"assignments"_qs
            << QByteArray(
                   R"({"tasks":[{"assignmentId":"a","taskPresetId":"p","status":"open"}],"total":1,"completed":0})")
            << false;
        QTest::newRow("assignments as a bare list")
            << u"assignments"_qs << QByteArray(R"([{"assignmentId":"a","taskPresetId":"p","status":"s","name":"n"}])")
            << false;
        QTest::newRow("retest") << u"retest"_qs
                                << QByteArray(R"({"id":"b","title":"t","status":"pending","createdAt":"c",
                                                 "projectId":"p","acceptanceSteps":["a","b"],"fixedInVersion":null})")
                                << true;
        QTest::newRow("retest without project")
            << u"retest"_qs << QByteArray(R"({"id":"b","title":"t","status":"pending","createdAt":"c"})") << false;
        QTest::newRow("checklist task with only its id") << u"checklist"_qs << QByteArray(R"({"id":"t"})") << true;
        QTest::newRow("checklist task with unreadable members")
            << u"checklist"_qs << QByteArray(R"({"id":"t","title":5,"steps":"x","mine":[],"ai":{"status":1}})") << true;
        QTest::newRow("checklist task without id") << u"checklist"_qs << QByteArray(R"({"title":"t"})") << false;
        QTest::newRow("checklist task with a numeric id") << u"checklist"_qs << QByteArray(R"({"id":7})") << false;
    }
    void answersDecodeWithTheirRequiredKeys()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const bool decoded = record == u"preset" ? kittest::decodes<TaskPreset>(json)
            : record == u"assignments"           ? kittest::decodes<AssignedTasks>(json)
            : record == u"retest"                ? kittest::decodes<RetestItem>(json)
                                                 : kittest::decodes<ChecklistTask>(json);
        QCOMPARE(decoded, decodes);
    }

    void aChecklistTaskFillsWhatIsMissingWithItsDefaults()
    {
        const ChecklistTask task = ChecklistTask::fromJson(tavrin::json::parseValue(
            R"({"id":"t","title":5,"mine":{"steps":[{"step":2,"passed":true,"note":"ok"}],"summary":"s"},
                "ai":{"status":"complete","steps":"x"}})"));
        QCOMPARE(task.title, QString());
        QVERIFY(task.steps.empty());
        QVERIFY(task.mine.has_value());
        QCOMPARE(task.mine->status, u"incomplete"_qs);
        QCOMPARE(task.mine->steps, (std::vector<ChecklistStepResult>{{2, true, u"ok"_qs}}));
        QCOMPARE(task.mine->summary, std::optional<QString>(u"s"_qs));
        QVERIFY(task.ai.has_value());
        QCOMPARE(task.ai->status, u"complete"_qs);
        QVERIFY(task.ai->steps.empty());
    }

    void theChecklistRenewsOnceAndReadsAMissingListAsEmpty_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("signInStatus");
        QTest::addColumn<int>("thrown"); // 0: answers
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("signIns");
        QTest::newRow("listed") << QList<int>{200} << 200 << 0 << 2 << 0;
        QTest::newRow("missing") << QList<int>{404} << 200 << 0 << 0 << 0;
        QTest::newRow("renewed, then missing") << QList<int>{401, 404} << 200 << 0 << 0 << 1;
        QTest::newRow("renewed, then listed") << QList<int>{401, 200} << 200 << 0 << 2 << 1;
        QTest::newRow("renewal refused") << QList<int>{401} << 400 << 401 << 0 << 1;
        QTest::newRow("refused twice") << QList<int>{401, 401} << 200 << 401 << 0 << 1;
        QTest::newRow("server error") << QList<int>{500} << 200 << 500 << 0 << 0;
    }
    void theChecklistRenewsOnceAndReadsAMissingListAsEmpty()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, signInStatus);
        QFETCH(int, thrown);
        QFETCH(int, tasks);
        QFETCH(int, signIns);
        ServiceKit kit;
        std::vector<StubReply> replies;
        for (const int status : statuses)
            replies.push_back(
                StubReply{status, status == 200 ? R"({"tasks":[{"id":"a"},{"id":"b"}]})" : "first", {}, 0});
        kit.service.answer(checklistListPath, replies);
        kit.service.answer(mintPath,
                           {StubReply{signInStatus, signInStatus == 200 ? signInAnswer(u"tok2"_qs) : "no", {}, 0}});
        const qsizetype signInsBefore = kit.service.requestsTo(mintPath).size();
        try {
            const std::vector<ChecklistTask> read = readTheChecklist(kit);
            QCOMPARE(thrown, 0);
            QCOMPARE(int(read.size()), tasks);
        } catch (const QuillonKitError& error) {
            QCOMPARE(int(error.statusCode()), thrown);
            QCOMPARE(error.body(), u"first"_qs);
        }
        const auto sent = kit.service.requestsTo(checklistListPath);
        QCOMPARE(sent.size(), statuses.size());
        QCOMPARE(sent.at(0).path, QByteArray("/v1/testers/me/checklist?project_id=proj-1"));
        if (signInStatus == 200 && statuses.size() > 1)
            QCOMPARE(sent.last().headers.value("authorization"), QByteArray("Bearer tok2"));
        QCOMPARE(kit.service.requestsTo(mintPath).size() - signInsBefore, signIns);
    }

    void theOtherCallsThrowARefusalWithoutRenewal_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("assignments") << u"assignments"_qs << QByteArray("/v1/testers/tasks");
        QTest::newRow("retests") << u"all retests"_qs << QByteArray("/v1/testers/me/retests");
        QTest::newRow("start") << u"start"_qs << QByteArray("/v1/testers/tasks/a%2F1/start");
        QTest::newRow("verify") << u"verify without verdicts"_qs << QByteArray("/v1/testers/me/retests/b-1/verify");
    }
    void theOtherCallsThrowARefusalWithoutRenewal()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, path);
        ServiceKit kit;
        kit.service.answer(path, {StubReply{401, "expired", {}, 0}});
        const qsizetype signInsBefore = kit.service.requestsTo(mintPath).size();
        try {
            runGuidedWork(kit, guidedWorkCall(call));
            QFAIL("a 401 is thrown");
        } catch (const QuillonKitError& error) {
            QCOMPARE(error.statusCode(), 401);
            QCOMPARE(error.body(), u"expired"_qs);
        }
        QCOMPARE(kit.service.requestsTo(path).size(), 1);
        QCOMPARE(kit.service.requestsTo(mintPath).size(), signInsBefore);
    }

    void aChecklistRunReadsItsStatusAndRenewsOn401()
    {
        ServiceKit kit;
        kit.service.answer("/v1/testers/me/checklist/t-1/runs",
                           {StubReply{401, "expired", {}, 0}, answered(R"({"status":"passed"})")});
        kit.service.answer(mintPath, {answered(signInAnswer(u"tok2"_qs))});
        const QString status = kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<QString> {
            auto run = k->tasks().submitChecklistRun(u"t-1"_qs, {}, std::nullopt);
            co_return co_await run;
        });
        QCOMPARE(status, u"passed"_qs);
        QCOMPARE(kit.service.requestsTo("/v1/testers/me/checklist/t-1/runs").last().headers.value("authorization"),
                 QByteArray("Bearer tok2"));
    }

    void theChecklistWaitsForTheSignInBeforeAsking()
    {
        FakeTesterService service;
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        // No stored token: the start-up sign-in mints one, and answers late.
        service.answer(mintPath, {StubReply{200, signInAnswer(u"fresh"_qs), {}, 300}});
        service.answer("/v1/testers/sessions", {answered(sessionAnswer(u"s-1"_qs))});
        service.answer(checklistListPath, {answered(R"({"tasks":[{"id":"a"}]})")});
        kit.start(false);
        const std::vector<ChecklistTask> read = kit.onKit([k = kit.kit]() -> QCoro::Task<std::vector<ChecklistTask>> {
            auto call = k->tasks().getChecklist();
            co_return co_await call;
        });
        QCOMPARE(read.size(), std::size_t(1));
        const auto sent = service.requestsTo(checklistListPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).headers.value("authorization"), QByteArray("Bearer fresh"));
    }
};

TAVRIN_TEST(GuidedWorkTest)
#include "GuidedWorkTest.moc"
