/*
 * Runs JcodeBridge and AgentOrchestrator against a fake jcode program that answers by rules and
 * notes each call with its prompt, tools, provider and folder. JcodeBridge makes single runs;
 * AgentOrchestrator splits a deep analysis into five lanes, each with its own prompt, and merges
 * their answers, while its fast path is one run. A slot sets the rules first, then calls the code
 * under test, then compares the result with the noted calls and often with the application log.
 * The prompt shapes and helpers at the top serve both test classes.
 */
#include "Tavrin/AI/AgentOrchestrator.h"
#include "Tavrin/AI/EvaluationPrompts.h"
#include "Tavrin/AI/JcodeBridge.h"
#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/AI/ReEntryPrompt.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Records/Report/DemandVerdict.h"
#include "common/Json.h"
#include "tests/support/AppLog.h"
#include "tests/support/FakeTool.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <optional>

using namespace tavrin;
using test::FakeTool;

namespace {

// Runs the body and returns the message of a bridge or agent error. Other exceptions pass through
// and fail the test, and a body that does not throw gives "(no failure)", which then shows up in
// the comparison.
QString jcodeFailure(const std::function<void()>& body)
{
    try {
        body();
    } catch (const JcodeBridge::BridgeError& error) {
        return QString::fromUtf8(error.what());
    } catch (const AgentOrchestrator::AgentError& error) {
        return QString::fromUtf8(error.what());
    }
    return "(no failure)";
}

// Carries a "history" although the vision prompt does not ask for one, so that it collides with
// the architecture lane's history in the merge test.
const char* visionAnswer =
    R"({"overall_gem_score": 66, "vision": "A tool", "recency": 40, "history": ["vision said"]})";

// The answer shapes the lanes ask for, one line per list entry, as the models see them.
const QStringList visionShape{
    "Return ONLY this JSON (no Markdown, no ```json), all text values in English:",
    "{",
    "  \"overall_gem_score\": <0-100>,",
    "  \"score_breakdown\": [",
    "    {\"k\": \"Activity\", \"v\": <0-100>, \"c\": \"#34c759\"},",
    "    {\"k\": \"Quality\", \"v\": <0-100>, \"c\": \"#007aff\"},",
    "    {\"k\": \"Structure\", \"v\": <0-100>, \"c\": \"#ff9f0a\"},",
    "    {\"k\": \"Docs\", \"v\": <0-100>, \"c\": \"#bf5af2\"},",
    "    {\"k\": \"Relevance\", \"v\": <0-100>, \"c\": \"#ff375f\"}",
    "  ],",
    "  \"vision\": \"<1-2 sentences in English>\",",
    "  \"accent\": \"<hex>\",",
    "  \"ai_note\": \"<motivating sentence in English>\",",
    "  \"ai_suggestion\": \"<concrete next action in English>\",",
    "  \"re_entry_action\": \"<the ONE next action>\",",
    "  \"re_entry_why\": \"<why this action>\",",
    "  \"re_entry_effort\": \"<effort, e.g. ~2 hours>\",",
    "  \"dimensions\": [",
    "    {\"k\": \"funktion\", \"l\": \"Function\", \"v\": <0-100>, \"g\": \"<biggest gap to the next level, 1 "
    "line in English>\"},",
    "    {\"k\": \"code\", \"l\": \"Code & Structure\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
    "    {\"k\": \"tests\", \"l\": \"Tests & Stability\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
    "    {\"k\": \"doku\", \"l\": \"Documentation\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
    "    {\"k\": \"design\", \"l\": \"Usability & Design\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
    "    {\"k\": \"release\", \"l\": \"Release Readiness\", \"v\": <0-100>, \"g\": \"<\u2026>\"}",
    "  ],",
    "  \"resumption_ease\": <0-100>,",
    "  \"recency\": <0-100>, \"progress\": <0-100>, \"impact\": <0-100>, \"effort_to_complete\": <0-100>",
    "}",
    "",
    "IMPORTANT: \"re_entry_action\" MUST address the dimension with the lowest \"v\"",
    "(a concrete first step that closes exactly this gap), and \"re_entry_why\"",
    "explains why this loop gets closed now. Rate the dimensions",
    "honestly from the real project data (README, manifests, file tree, git history) \u2014",
    "a missing test suite is \"tests\" < 30, no release process is \"release\" < 20."};
// The entries are joined with '\n' before comparing, so the empty entry stands for the blank line
// between the JSON and the note on edges.
const QStringList architectureShape{
    "Return ONLY this JSON, text values in English:",
    "{",
    "  \"architecture\": [{\"lbl\": \"<layer>\", \"mods\": [\"<module>\"]}],",
    "  \"edges\": [{\"f\": \"<source layer>\", \"t\": \"<target layer>\"}],",
    "  \"stack\": [{\"n\": \"<language/tool>\", \"p\": \"<percent%>\"}],",
    "  \"history\": [\"<1 sentence of project history in English>\"]",
    "}",
    "",
    "\"edges\": the most important dependencies BETWEEN the layers (max. 10), only use labels",
    "that also appear in \"architecture\" \u2014 a diagram is drawn from them."};
// Steps 2 and 3 have no "next". A model that copies this shape depends on false being filled in,
// which roadmapLaneFollowingItsTemplateIsKept tries out.
const QStringList roadmapShape{
    "Return ONLY this JSON, text values in English:",
    "{",
    "  \"roadmap\": [",
    "    {\"t\": \"<next step>\", \"d\": \"<detail in English>\", \"tag\": \"NEXT\", \"next\": true},",
    "    {\"t\": \"<step 2>\", \"d\": \"<detail>\"},",
    "    {\"t\": \"<step 3>\", \"d\": \"<detail>\"}",
    "  ]",
    "}"};
const QStringList threadsShape{
    "Return ONLY this JSON, text values in English:", "{",
    "  \"last_state\": [{\"msg\": \"<status>\", \"meta\": \"<context>\", \"wip\": <true|false>}],",
    "  \"threads\": [{\"icon\": \"<emoji>\", \"c\": \"<hex>\", \"t\": \"<title>\", \"s\": \"<details>\"}]", "}"};
// The three neighbouring literals of the "name" line join to a single entry. A comma between them
// would make separate lines and no longer match the prompt.
const QStringList capabilitiesShape{
    "Return ONLY this JSON, text values in English:",
    "{",
    "  \"capabilities\": [",
    "    {\"name\": \"<short title, e.g. Fastlane (iOS release)>\", \"detail\": \"<1 sentence: how it is "
    "solved>\", "
    "\"tags\": [\"<keyword>\"]}",
    "  ]",
    "}"};

// A digest far longer than any lane reads, so that each lane's cut shows in its prompt.
ProjectContext longContext()
{
    ProjectContext context;
    // 30000 characters are well above the 10000 and 8000 that the lanes read, so a lane with the
    // wrong limit gives a different prompt.
    context.readme = QString(30000, QLatin1Char('r'));
    context.sourceTree = "src/\n  main.cpp";
    return context;
}

// Room for a fake tool's start-up on a busy machine; the runs themselves answer at once.
constexpr int slowMachineSeconds = 120;

// How the working style block begins, line breaks included; the tests search for it to tell
// whether a prompt carries one.
const QString styleBlockStart = "\n\nTHE USER'S WORKING STYLE";

// The roadmap lane's own example answer: its JSON shape taken literally, later steps without "next".
QString roadmapExampleAnswer()
{
    // Context, git line and style are empty, since only the shape part of the prompt is wanted.
    const QString prompt = AgentOrchestrator::lanePrompt(AgentOrchestrator::Lane::roadmap, ProjectContext{}, {}, {});
    // Looks for a line that holds nothing but "{" and skips the line break before it. The rest of
    // the prompt is then pure JSON, because the roadmap lane adds neither a note nor a style block
    // after its shape.
    return prompt.mid(prompt.indexOf("\n{\n") + 1);
}
} // namespace

class JcodeBridgeTest : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // Qt Test calls this before the first slot and cleanupTestCase after the last, so the
    // redirection lasts for this class's run and not for the lifetime of the object.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    void providerForModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("provider");
        // Capitals do not matter: GPT-4o and DeepSeek-V3 are both recognised.
        QTest::newRow("GPT-4o") << "GPT-4o"
                                << "openai";
        QTest::newRow("o3-mini") << "o3-mini"
                                 << "openai";
        // "o3-mini" counts as an openai model but "o2" does not, so a leading "o" alone is not
        // enough to pick a provider.
        QTest::newRow("o2") << "o2"
                            << "auto";
        // The short name "opus" does not contain "claude" and so names no provider.
        QTest::newRow("opus") << "opus"
                              << "auto";
        QTest::newRow("DeepSeek-V3") << "DeepSeek-V3"
                                     << "deepseek";
        QTest::newRow("claude") << "claude-sonnet-4"
                                << "claude";
        QTest::newRow("gemini") << "gemini-2.5-pro"
                                << "gemini";
        QTest::newRow("empty") << ""
                               << "auto";
    }
    void providerForModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, provider);
        QCOMPARE(JcodeBridge::providerFor(model), provider);
        // "auto" is never passed on: the argument list then has no --provider, and the choice is
        // left to jcode.
        QCOMPARE(JcodeBridge::runArguments(model, "p", false).contains("--provider"), provider != "auto");
    }

    void runsCarryTheirGrantAndThePromptLast()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", "plain answer"}}});
        JcodeBridge bridge(jcode.executable());
        // The line break checks that a prompt of several lines stays one single argument.
        const QString prompt = "line one\nline two";
        QCOMPARE(bridge.complete(prompt, "gpt-4o", {}), QString("plain answer"));
        // Here the tools are granted, and a folder is given for the run to work in; complete()
        // above runs with the tool profile "none".
        bridge.runJcode("opus", prompt, true, test::homeDir(), {});
        const auto calls = jcode.calls();
        // The complete argument list is compared, order included, with the prompt as its last
        // element.
        QCOMPARE(calls[0]["args"].toArray(),
                 QJsonArray({"run", "--model", "gpt-4o", "--provider", "openai", "--tool-profile", "none", "--json",
                             "--quiet", "--no-update", prompt}));
        QCOMPARE(calls[1]["tools"].toString(), QString("read,grep,glob"));
        QCOMPARE(calls[1]["cwd"].toString(), test::homeDir());
        // "opus" maps to "auto", so the run was started without a provider and the fake noted
        // none.
        QCOMPARE(calls[1]["provider"], QJsonValue());
    }

    void runOutcomes_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("answer"); // of complete
        QTest::addColumn<QString>("failure"); // empty: answers
        // A usable text wins over the exit code: the run ends with 1 and its answer is still
        // returned.
        QTest::newRow("failed run with text answer") << QJsonObject{{"text", "still here"}, {"exit", 1}} << "still here"
                                                     << "";
        QTest::newRow("plain output") << QJsonObject{{"stdout", "  just text \n"}} << "just text"
                                      << "";
        // The output is valid JSON, but "text" is a number. It does not count as an answer field,
        // so the raw output is returned as it is.
        QTest::newRow("text not a string") << QJsonObject{{"stdout", R"({"text": 5})"}} << R"({"text": 5})"
                                           << "";
        // The tool's error output is cut to 200 of its 500 characters, counted without the prefix.
        QTest::newRow("long error output") << QJsonObject{{"stderr", QString(500, 'x')}, {"exit", 1}} << ""
                                           << "jcode execution failed: " + QString(200, 'x');
        // An exit code of 9 that the program chose itself is reported with its error output like
        // any other failed run.
        QTest::newRow("exit code 9 is no time-out") << QJsonObject{{"exit", 9}, {"stderr", "nine"}} << ""
                                                    << "jcode execution failed: nine";
    }
    void runOutcomes()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(QString, answer);
        QFETCH(QString, failure);
        FakeTool jcode("jcode");
        jcode.setRules({rule});
        JcodeBridge bridge(jcode.executable());
        // An empty failure column marks the rows that must answer, so "answer" is only looked at
        // there.
        if (failure.isEmpty())
            QCOMPARE(bridge.complete("x", "m", {}), answer);
        else
            QCOMPARE(jcodeFailure([&] { bridge.complete("x", "m", {}); }), failure);
    }

    void promptTooLongForOneArgumentIsRefused()
    {
        FakeTool jcode("jcode");
        JcodeBridge bridge(jcode.executable());
        // 130 * 1024 = 133120 bytes, above the limit of 128 KiB = 131072 for one argument. The
        // refusal comes before a process is started, so the fake sees no call.
        const QString failure = jcodeFailure([&] { bridge.complete(QString(130 * 1024, 'p'), "m", {}); });
        QVERIFY2(failure.contains("holds at most 128 KiB"), qPrintable(failure));
        QVERIFY(jcode.calls().isEmpty());
    }

    void analysisTakesOnlyAReport_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<qint64>("score"); // -1: the answer does not read
        QTest::newRow("fenced report in text")
            << QJsonObject{{"text", "Report:\n```json\n{\"overall_gem_score\": 80}\n```"}} << qint64(80);
        // Without a fence the text from the first to the last brace is read, which here is exactly
        // the object.
        QTest::newRow("brace slice") << QJsonObject{{"text", "Sure {\"overall_gem_score\": 55} done"}} << qint64(55);
        // An answer without a report does not read: no note is made of it.
        QTest::newRow("closing brace first") << QJsonObject{{"stdout", "} oops {"}} << qint64(-1);
        QTest::newRow("prose") << QJsonObject{{"text", "The project looks healthy overall."}} << qint64(-1);
        QTest::newRow("empty output") << QJsonObject{{"stdout", ""}} << qint64(-1);
    }
    void analysisTakesOnlyAReport()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(qint64, score);
        FakeTool jcode("jcode");
        jcode.setRules({rule});
        JcodeBridge bridge(jcode.executable());
        if (score < 0) {
            // Only the exception is checked; the rows with a negative score have no report to
            // compare.
            QVERIFY_THROWS_EXCEPTION(UnreadableAnswer, bridge.analyze(AnalysisInput::fromRecord("{}"), "m", false, {}));
            return;
        }
        const ReEntryReport report = bridge.analyze(AnalysisInput::fromRecord("{}"), "m", false, {});
        QCOMPARE(report.overallGemScore, std::optional<qint64>(score));
    }

    void deepAnalysisWorksInTheProject()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", visionAnswer}}});
        const QString project = test::homeDir();
        // Building the record with QJsonDocument takes care of escaping whatever the path
        // contains.
        const QByteArray record = QJsonDocument(QJsonObject{{"project_path", project}}).toJson();
        const auto report =
            JcodeBridge(jcode.executable()).analyze(AnalysisInput::fromRecord(record), "deepseek-chat", true, {});
        QCOMPARE(report.overallGemScore, std::optional<qint64>(66));
        // A deep analysis runs inside the project folder with the reading tools, so the model can
        // open files itself. The orchestrator's lanes, by contrast, get the data in the prompt and
        // no tools.
        QCOMPARE(jcode.calls()[0]["cwd"].toString(), project);
        QCOMPARE(jcode.calls()[0]["tools"].toString(), QString("read,grep,glob"));
    }

    void auditTriesTwiceThenGivesUp()
    {
        FakeTool jcode("jcode");
        // The reversed braces leave no object to cut out. The rule answers both attempts alike, so
        // the second one fails too.
        jcode.setRules({QJsonObject{{"text", "} not an audit {"}}});
        // Two unreadable answers end in an empty result and not in an exception; the log keeps one
        // line for each attempt.
        QVERIFY(!JcodeBridge(jcode.executable()).implementationAudit(test::homeDir(), "m", {}));
        QCOMPARE(jcode.calls().size(), 2);
        QVERIFY(test::appLogText().contains("implementationAudit: unparseable result (attempt 1)"));
        QVERIFY(test::appLogText().contains("implementationAudit: unparseable result (attempt 2)"));
    }

    void demandVerdictOnceAndNothingWhenUnreadable()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", "no verdict"}}});
        QVERIFY(!JcodeBridge(jcode.executable()).demandVerdict(test::homeDir(), std::nullopt, "m", {}));
        // Unlike the audit, an unreadable verdict is not asked for again.
        QCOMPARE(jcode.calls().size(), 1);
        QVERIFY(test::appLogText().contains("demandVerdict: unparseable result"));
    }

    void objectText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("object"); // "<none>": no object
        QTest::newRow("prose around") << "a {\"x\":1} b"
                                      << "{\"x\":1}";
        // Without braces the text is handed on whole; it is left to the later parsing to reject
        // it.
        QTest::newRow("no braces") << "plain"
                                   << "plain";
        // Braces that are there but in the wrong order give no object, which differs from having
        // no braces at all.
        QTest::newRow("reversed") << "} then {"
                                  << "<none>";
        // The cut goes to the last closing brace, so prose after the object stays in when it
        // contains one. Such a text no longer parses as JSON.
        QTest::newRow("later closing brace") << "{\"x\":1} see }"
                                             << "{\"x\":1} see }";
    }
    void objectText()
    {
        QFETCH(QString, answer);
        QFETCH(QString, object);
        QCOMPARE(JcodeBridge::objectText(answer).value_or("<none>"), object);
    }

    void discoveryFindsTheWellKnownPlace()
    {
        const QString installed = test::homeDir() + "/.local/bin/jcode";
        test::writeFile(installed, "#!/bin/sh\n");
        // Read and execute rights for the owner make the file look like an installed program.
        QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QCOMPARE(JcodeBridge::discoverJcode(), std::optional<QString>(installed));
        QVERIFY(test::appLogText().contains("jcode found on the tool search path: " + installed));
        // Taken away again, so that a later search in the same home folder does not find it.
        QFile::remove(installed);
    }

    void prewarmRunsInTheBackground()
    {
        // The warm-up answers only once one other run has ended; the test notes that end itself,
        // after prewarm() returned, so a caller held until the answer would never get there.
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"after", 1}, {"text", "warm"}}});
        // The bridge is a temporary that is gone at the end of this line, so the warm-up has to
        // run on without it.
        JcodeBridge(jcode.executable()).prewarm("deepseek-chat");
        const QString ended = jcode.folder() + "/ended";
        test::writeFile(ended, "ended\n");
        // The first "ended" is the line written above, the second comes from the warm-up when it
        // finishes. The macro keeps checking for up to 10 seconds, as the run goes on in the
        // background.
        QTRY_COMPARE_WITH_TIMEOUT(test::readFile(ended), QByteArray("ended\nended\n"), 10000);
        QCOMPARE(jcode.calls().size(), qsizetype(1));
        const QJsonValue call = jcode.calls().first();
        // This is the prompt the bridge sent; it merely equals the text that the rule gives as the
        // answer.
        QCOMPARE(call["prompt"].toString(), QString("warm"));
        QCOMPARE(call["provider"].toString(), QString("deepseek"));
        QCOMPARE(call["tools"].toString(), QString("none"));
    }

    void whichProbeIsBounded()
    {
        // Waited for to its end, the slow shell would answer /bin/sh; the bounded probe answers
        // nothing and has ended the shell by the time it returns.
        const QString shell = test::homeDir() + "/slow-shell";
        const QString shellId = test::homeDir() + "/slow-shell.pid";
        // The script first writes its process id, so that the test can look for that process
        // later, and would print a path only after 30 seconds.
        test::writeFile(shell, "#!/bin/sh\necho $$ > " + shellId.toUtf8() + "\nsleep 30\necho /bin/sh\n");
        QFile::setPermissions(shell, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // One second is far less than the script's 30, so this call ends at the limit and without
        // a path.
        QVERIFY(!JcodeBridge::runWhichJcode(shell, {}, std::chrono::seconds(1)));
        const QByteArray pid = test::readFile(shellId).trimmed();
        QVERIFY(!pid.isEmpty());
        // On Linux an ended process keeps its /proc entry until its parent has waited for it. No
        // entry therefore means that the shell was both stopped and collected.
        QVERIFY2(!QFileInfo::exists("/proc/" + QString::fromLatin1(pid)), pid.constData());
        const QString quick = test::homeDir() + "/quick-shell";
        test::writeFile(quick, "#!/bin/sh\necho /bin/sh\n");
        QFile::setPermissions(quick, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Called without a limit, so the default one applies; a shell that answers at once is well
        // within it.
        QCOMPARE(JcodeBridge::runWhichJcode(quick, {}), std::optional<QString>("/bin/sh"));
        // A shell that cannot be started gives no result, and no exception either.
        QVERIFY(!JcodeBridge::runWhichJcode(test::homeDir() + "/no-shell", {}));
    }
};

class AgentOrchestratorTest : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    void gitSummary_data()
    {
        QTest::addColumn<QJsonValue>("git");
        QTest::addColumn<QString>("line");
        // A null "git" member means that the project has no repository data, and the line says so
        // instead of showing zeros.
        QTest::newRow("none") << QJsonValue() << "no git";
        // The commit message is cut to 80 of its 120 characters, which keeps the summary short in
        // each prompt that carries it.
        QTest::newRow("full") << QJsonValue(
            QJsonObject{{"total_commits", 12}, {"stale_days", 3}, {"last_commit_message", QString(120, 'm')}})
                              << "12 commits, 3d stale, last: " + QString(80, 'm');
        // Values of the wrong type are not converted: the text "12" and the fraction 2.5 both
        // become 0, and an absent message becomes a dash.
        QTest::newRow("odd types") << QJsonValue(QJsonObject{{"total_commits", "12"}, {"stale_days", 2.5}})
                                   << "0 commits, 0d stale, last: \u2014";
    }
    void gitSummary()
    {
        QFETCH(QJsonValue, git);
        QFETCH(QString, line);
        // The value goes through a real record, so reading the git data is tested together with
        // formatting it.
        const QByteArray record = QJsonDocument(QJsonObject{{"git", git}}).toJson();
        QCOMPARE(AgentOrchestrator::gitSummaryString(AnalysisInput::fromRecord(record).git), line);
    }

    void lanesMergeInTheOrderTheyFinish()
    {
        FakeTool jcode("jcode");
        // Each lane is recognised by the role sentence that opens its prompt. Changing a role text
        // therefore means changing it here too, or the run gets a different answer.
        jcode.setRules({
            // Vision answers a second after the four other lanes have ended.
            QJsonObject{{"contains", "You are a project analyst."}, {"text", visionAnswer}, {"after", 4}, {"sleep", 1}},
            QJsonObject{{"contains", "You are a software architect."},
                        {"text", R"({"history": ["architecture said"], "stack": [{"n": "C++", "p": "90%"}]})"}},
            QJsonObject{{"contains", "You are a project manager."},
                        {"text", R"({"roadmap": [{"t": "ship", "d": "now", "next": true}]})"}},
            QJsonObject{{"contains", "You are a lead developer."}, {"stderr", "model overloaded"}, {"exit", 1}},
            QJsonObject{
                {"contains", "You are a senior engineer."},
                {"text", R"({"capabilities": [{"name": "CI", "detail": "d", "tags": []}], "demand": "ignored"})"}},
        });
        // The second argument is the time limit in seconds. Vision has to wait for the other four
        // lanes and one second more, so it must leave room for that.
        AgentOrchestrator orchestrator(jcode.executable(), 30);
        const QByteArray record =
            R"({"project_path": "/nowhere", "git": {"total_commits": 4, "stale_days": 1, "last_commit_message": "init"}})";
        const ReEntryReport report = orchestrator.analyze(AnalysisInput::fromRecord(record), "gpt-5", true, {});
        QCOMPARE(report.overallGemScore, std::optional<qint64>(66));
        // Both vision and architecture bring a history. Answers are merged as the lanes finish and
        // a later one replaces the earlier, so the "after" rule decides the outcome.
        QCOMPARE(report.history, std::optional<std::vector<QString>>({"vision said"})); // vision finished last
        QVERIFY(report.stack && report.roadmap && report.capabilities);
        // The failed lane leaves its member empty without harming the others, and the "demand"
        // that the capabilities answer adds is not taken over.
        QVERIFY(!report.threads && !report.demand);
        // The kept lanes are listed in the order they finished. Only the end of that list is
        // fixed, so the log is checked in two pieces.
        QVERIFY(test::appLogText().contains("Agent deep /nowhere: 1 lane(s) failed [threads], kept ["));
        QVERIFY(test::appLogText().contains(", vision]"));

        const auto calls = jcode.calls();
        QCOMPARE(calls.size(), 5);
        for (const auto& call : calls) {
            QCOMPARE(call["provider"].toString(), QString("openai"));
            // Even a deep analysis gives its lanes no tools, because their prompts already carry
            // the project digest.
            QCOMPARE(call["tools"].toString(), QString("none"));
            const QString prompt = call["prompt"].toString();
            // Architecture and capabilities are judged from the code, so these two prompts go
            // without the git line. The loop cannot rely on the position of a call, as the lanes
            // run side by side.
            const bool withGit = !prompt.startsWith("You are a software architect.")
                && !prompt.startsWith("You are a senior engineer.");
            QCOMPARE(prompt.contains("\n\nGit: 4 commits, 1d stale, last: init\n\n"), withGit);
        }
    }

    void everyLaneFailing()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"exit", 1}}});
        // A record that is no JSON does not stop the analysis. It just has no project path, hence
        // the gap after "deep" in the log line below.
        const ReEntryReport report =
            AgentOrchestrator(jcode.executable(), 30).analyze(AnalysisInput::fromRecord("not json"), "m", true, {});
        // With all five lanes failed the caller gets an empty report, not an exception; the log is
        // what tells the failure apart.
        QCOMPARE(report, ReEntryReport());
        QVERIFY(test::appLogText().contains("Agent deep : 5 lane(s) failed [")
                && test::appLogText().contains("], kept []"));
    }

    void undecodableAnswers()
    {
        FakeTool jcode("jcode");
        // The closing brace at the end stretches the cut past the object, so the score of 50
        // cannot be read.
        const QString prose = "Here it is {\"overall_gem_score\": 50} and a closing remark }";
        jcode.setRules({QJsonObject{{"contains", "You are a project analyst."}, {"text", prose}},
                        QJsonObject{{"text", R"({"recency": "high", "roadmap": [{"t": "x", "d": "y"}]})"}}});
        AgentOrchestrator orchestrator(jcode.executable(), 30);
        const ReEntryReport report = orchestrator.analyze(AnalysisInput::fromRecord("{}"), "m", true, {});
        // An unreadable vision answer is kept as a note of at most 200 characters. This one has 59
        // and is kept whole.
        QCOMPARE(report.aiNote, std::optional<QString>(prose.left(200)));
        // The wrong type of "recency" makes the whole answer unreadable, so the roadmap next to it
        // is lost too, although its absent "next" alone would have been filled in.
        QVERIFY(!report.overallGemScore && !report.recency && !report.roadmap);
        QVERIFY(orchestrator.capabilities(test::homeDir(), "m", {}).empty());
    }

    void lanePrompts_data()
    {
        // The lane travels through the table as an int and is cast back to the enum in the slot.
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("contextBytes");
        QTest::addColumn<bool>("withGit");
        QTest::addColumn<QStringList>("shape");
        QTest::addColumn<bool>("styled");
        using Lane = AgentOrchestrator::Lane;
        QTest::newRow("vision") << int(Lane::vision)
                                << "You are a project analyst. Analyze vision and health score based on the real "
                                   "project data."
                                << 10000 << true << visionShape << true;
        QTest::newRow("architecture")
            << int(Lane::architecture)
            << "You are a software architect. Analyze architecture and tech stack from the real code." << 10000 << false
            << architectureShape << false;
        QTest::newRow("roadmap") << int(Lane::roadmap) << "You are a project manager. Create a prioritized roadmap."
                                 << 8000 << true << roadmapShape << false;
        QTest::newRow("threads") << int(Lane::threads)
                                 << "You are a lead developer. Analyze open threads and the latest state." << 8000
                                 << true << threadsShape << false;
        QTest::newRow("capabilities")
            << int(Lane::capabilities)
            << "You are a senior engineer. Which reusable techniques/solutions are in this project \u2014 things you "
               "could reuse in OTHER projects (e.g. Fastlane setup, CI pipeline, logging, Expo/EAS, auth, error "
               "handling, test setup)? Only what really exists (derivable from configs/code), no guessing."
            << 10000 << false << capabilitiesShape << false;
    }
    void lanePrompts()
    {
        QFETCH(int, lane);
        QFETCH(QString, role);
        QFETCH(int, contextBytes);
        QFETCH(bool, withGit);
        QFETCH(QStringList, shape);
        QFETCH(bool, styled);
        const ProjectContext context = longContext();
        const QString git = "4 commits, 1d stale, last: init";
        // The blanks and the line break around the text leave the trimming to workingStyleBlock,
        // whose result is used as the expected one.
        const QString style = "  Ship small steps.\n";
        // Builds the prompt in the order the lanes must keep: role, digest cut to the lane's
        // limit, git line, shape, style. The digest and style texts come from the production
        // functions, so this slot tests the limit and the place of each part, not their wording.
        QString expected = role + "\n\n" + context.combined(contextBytes);
        if (withGit)
            expected += "\n\nGit: " + git;
        expected += "\n\n" + shape.join('\n');
        if (styled)
            expected += ReEntryPrompt::workingStyleBlock(style);
        const QString prompt = AgentOrchestrator::lanePrompt(AgentOrchestrator::Lane(lane), context, git, style);
        QCOMPARE(prompt, expected);
        QCOMPARE(prompt.contains(styleBlockStart), styled);
        // A blank style adds no block to any lane.
        QVERIFY(!AgentOrchestrator::lanePrompt(AgentOrchestrator::Lane(lane), context, git, " \n")
                     .contains(styleBlockStart));
    }

    void visionLaneCarriesTheWorkingStyleOfItsInput()
    {
        FakeTool jcode("jcode");
        // One rule without "contains" answers all five lanes; only their prompts matter here.
        jcode.setRules({QJsonObject{{"text", visionAnswer}}});
        const AnalysisInput input = AnalysisInput::fromRecord(R"({"project_path": "/nowhere"})", "Tests first.");
        AgentOrchestrator(jcode.executable(), slowMachineSeconds).analyze(input, "m", true, {});
        int styled = 0;
        for (const auto& call : jcode.calls()) {
            const QString prompt = call["prompt"].toString();
            if (prompt.contains(styleBlockStart)) {
                ++styled;
                // Failing this would mean that a lane other than vision got the style.
                QVERIFY(prompt.startsWith("You are a project analyst."));
                // The style block closes the prompt, and its last sentence repeats the demand for
                // bare JSON after the user's free text.
                QVERIFY(prompt.endsWith("Tests first.\nKeep answering ONLY with the JSON requested above."));
            }
        }
        // Counting guards the loop: without it, five prompts with no style at all would pass.
        QCOMPARE(styled, 1);
    }

    void fastPathIsOneRunOfTheFastPrompt_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("report"); // the merged report as compact JSON; empty: it does not read
        QTest::newRow("plain JSON") << R"({"overall_gem_score": 55, "vision": "v", "re_entry_effort": "~2h"})"
                                    << QByteArray(R"({"overall_gem_score":55,"re_entry_effort":"~2h","vision":"v"})");
        QTest::newRow("wrapped in prose") << "Sure: {\"recency\": 12} hope it helps" << QByteArray(R"({"recency":12})");
        // "demand" is dropped before the types are checked, so its text value does not spoil the
        // answer, and "impact" is kept.
        QTest::newRow("assessments are ignored")
            << R"({"impact": 3, "demand": "high"})" << QByteArray(R"({"impact":3})");
        QTest::newRow("prose does not read") << "no JSON at all" << QByteArray();
        QTest::newRow("an empty answer does not read") << "" << QByteArray();
        // One member of the wrong type rejects the answer as a whole, even though "vision" could
        // be read.
        QTest::newRow("a wrong type does not read")
            << R"({"overall_gem_score": "high", "vision": "v"})" << QByteArray();
    }
    void fastPathIsOneRunOfTheFastPrompt()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, report);
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", answer}}});
        const QString project = test::homeDir() + "/fast-project";
        // The project needs a real file, so that the digest inside the prompt is not empty.
        test::writeFile(project + "/README.md", "# Fast\n");
        const AnalysisInput input = AnalysisInput::fromRecord(
            QJsonDocument(QJsonObject{{"project_path", project}, {"git", QJsonObject{{"total_commits", 3}}}}).toJson(),
            "Small steps.");
        AgentOrchestrator orchestrator(jcode.executable(), slowMachineSeconds);
        // The fast path throws on an answer it cannot read. The lanes of a deep analysis instead
        // leave the member empty or keep the prose as a note.
        if (report.isEmpty())
            QVERIFY_THROWS_EXCEPTION(UnreadableAnswer, orchestrator.analyze(input, "m", false, {}));
        else
            QCOMPARE(json::compact(orchestrator.analyze(input, "m", false, {}).toJson()), report);
        const auto calls = jcode.calls();
        // One run in every row, so an unreadable answer is not asked for a second time.
        QCOMPARE(calls.size(), 1);
        // Gathers the same folder again to get the expected prompt; this holds as long as nothing
        // changes the project between the call and here.
        QCOMPARE(calls[0]["prompt"].toString(), ReEntryPrompt::buildFast(input, ProjectContext::gather(project)));
        QCOMPARE(calls[0]["tools"].toString(), QString("none"));
    }

    void demandVerdict_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("verdict"); // "<none>": no verdict; "<error>": the call fails
        const QString answer = R"({"demand_score": 64, "audience": "devs", "riskiest_assumption": "r",)"
                               R"( "cheapest_proof_step": "s", "verdict": "pursue"})";
        QTest::newRow("plain") << QJsonObject{{"text", answer}} << "pursue";
        QTest::newRow("prose around") << QJsonObject{{"text", QString("Verdict: " + answer + " — done")}} << "pursue";
        // Lacks the audience, the riskiest assumption and the proof step, so the object parses but
        // is no verdict.
        QTest::newRow("a required member missing")
            << QJsonObject{{"text", R"({"demand_score": 64, "verdict": "park"})"}} << "<none>";
        QTest::newRow("no object") << QJsonObject{{"text", "I cannot judge that."}} << "<none>";
        // A run that fails is an error for the caller, while an answer that does not read is
        // simply no verdict. The two markers keep these outcomes apart.
        QTest::newRow("failed run") << QJsonObject{{"stderr", "model overloaded"}, {"exit", 1}} << "<error>";
    }
    void demandVerdict()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(QString, verdict);
        FakeTool jcode("jcode");
        jcode.setRules({rule});
        const QString project = test::homeDir() + "/demand-project";
        test::writeFile(project + "/README.md", "# Demand\nA tool people ask for.\n");
        AgentOrchestrator orchestrator(jcode.executable(), slowMachineSeconds);
        const QString anchors = "Top: the owner's favourites";
        QString got;
        try {
            const auto result = orchestrator.demandVerdict(project, anchors, "m", {});
            got = result ? result->verdict : "<none>";
        } catch (const AgentOrchestrator::AgentError& error) {
            got = "<error>";
            // The orchestrator puts its own prefix before the tool's error output.
            QCOMPARE(QString::fromUtf8(error.what()), QString("Agent failed: model overloaded"));
        }
        QCOMPARE(got, verdict);
        const auto calls = jcode.calls();
        // Holds for the failed and unreadable rows as well: the verdict is asked for once.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0]["prompt"].toString(),
                 EvaluationPrompts::demandVerdictPrompt(ProjectContext::gather(project), anchors));
        QVERIFY(calls[0]["prompt"].toString().contains(anchors));
    }

    void roadmapLaneFollowingItsTemplateIsKept()
    {
        FakeTool jcode("jcode");
        // The roadmap lane gets its own template back as the answer, placeholders included, since
        // these are plain strings in valid JSON. The second rule makes the other four lanes fail.
        jcode.setRules({QJsonObject{{"contains", "You are a project manager."}, {"text", roadmapExampleAnswer()}},
                        QJsonObject{{"exit", 1}}});
        const ReEntryReport report = AgentOrchestrator(jcode.executable(), slowMachineSeconds)
                                         .analyze(AnalysisInput::fromRecord("{}"), "m", true, {});
        QVERIFY(report.roadmap.has_value());
        QCOMPARE(report.roadmap->size(), size_t(3));
        QCOMPARE(report.roadmap->at(0).isNext, true);
        // The template gives no "next" for this step or the one after it. Without the default the
        // lane's answer would be rejected and the roadmap would be empty.
        QCOMPARE(report.roadmap->at(1).isNext, false);
        QCOMPARE(report.roadmap->at(2).isNext, false);
        QCOMPARE(report.roadmap->at(1).title, QString("<step 2>"));
        QVERIFY(test::appLogText().contains("kept [roadmap]"));
    }

    void failedRunMessage()
    {
        FakeTool jcode("jcode");
        // The failed run writes nothing to its error output, so the message falls back on the
        // normal output, cut to 100 of its 150 characters.
        jcode.setRules({QJsonObject{{"stdout", QString(150, 'o')}, {"exit", 1}}});
        QCOMPARE(jcodeFailure([&] { AgentOrchestrator(jcode.executable(), 30).complete("x", "m", {}); }),
                 "Agent failed: " + QString(100, 'o'));
    }

    void auditStartsNothing()
    {
        FakeTool jcode("jcode");
        // The orchestrator offers no audit: it returns an empty result at once, without starting
        // the tool.
        QVERIFY(!AgentOrchestrator(jcode.executable(), 30).implementationAudit(test::homeDir(), "m", {}));
        QVERIFY(jcode.calls().isEmpty());
    }
};

// Both classes are defined in this source file, so the moc output for their Q_OBJECT macros has to
// be included after them, as the last line does.
TAVRIN_TEST(JcodeBridgeTest)
TAVRIN_TEST(AgentOrchestratorTest)
#include "JcodeTest.moc"
