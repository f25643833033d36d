#include "Tavrin/AI/AgentOrchestrator.h"
#include "Tavrin/AI/JcodeBridge.h"
#include "Tavrin/AI/ProjectContext.h"
#include "common/WibbeltLogger.h"
#include "tests/Tavrin/AI/support/FakeTool.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::FakeTool;

namespace {

QString logText()
{
    WibbeltLogger::flush();
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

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

const char* visionAnswer =
    R"({"overall_gem_score": 66, "vision": "A tool", "recency": 40, "history": ["vision said"]})";

} // namespace

class JcodeBridgeTest : public QObject {
    Q_OBJECT
private slots:
    void providerForModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("provider");
        QTest::newRow("GPT-4o") << "GPT-4o"
                                << "openai";
        QTest::newRow("o3-mini") << "o3-mini"
                                 << "openai";
        QTest::newRow("o2") << "o2"
                            << "auto";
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
        QCOMPARE(JcodeBridge::runArguments(model, "p", false).contains("--provider"), provider != "auto");
    }

    void runsCarryTheirGrantAndThePromptLast()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", "plain answer"}}});
        JcodeBridge bridge(jcode.executable());
        const QString prompt = "line one\nline two";
        QCOMPARE(bridge.complete(prompt, "gpt-4o", {}), QString("plain answer"));
        bridge.runJcode("opus", prompt, true, test::homeDir());
        const auto calls = jcode.calls();
        QCOMPARE(calls[0]["args"].toArray(),
                 QJsonArray({"run", "--model", "gpt-4o", "--provider", "openai", "--tool-profile", "none", "--json",
                             "--quiet", "--no-update", prompt}));
        QCOMPARE(calls[1]["tools"].toString(), QString("read,grep,glob"));
        QCOMPARE(calls[1]["cwd"].toString(), test::homeDir());
        QCOMPARE(calls[1]["provider"], QJsonValue());
    }

    void runOutcomes_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("answer"); // of complete
        QTest::addColumn<QString>("failure"); // empty: answers
        QTest::newRow("failed run with text answer") << QJsonObject{{"text", "still here"}, {"exit", 1}} << "still here"
                                                     << "";
        QTest::newRow("plain output") << QJsonObject{{"stdout", "  just text \n"}} << "just text"
                                      << "";
        QTest::newRow("text not a string") << QJsonObject{{"stdout", R"({"text": 5})"}} << R"({"text": 5})"
                                           << "";
        QTest::newRow("long error output") << QJsonObject{{"stderr", QString(500, 'x')}, {"exit", 1}} << ""
                                           << "jcode execution failed: " + QString(200, 'x');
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
        if (failure.isEmpty())
            QCOMPARE(bridge.complete("x", "m", {}), answer);
        else
            QCOMPARE(jcodeFailure([&] { bridge.complete("x", "m", {}); }), failure);
    }

    void promptTooLongForOneArgumentIsRefused()
    {
        FakeTool jcode("jcode");
        JcodeBridge bridge(jcode.executable());
        const QString failure = jcodeFailure([&] { bridge.complete(QString(130 * 1024, 'p'), "m", {}); });
        QVERIFY2(failure.contains("holds at most 128 KiB"), qPrintable(failure));
        QVERIFY(jcode.calls().isEmpty());
    }

    void analysisFallsBackToTheAnswerAsNote_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("note"); // expected aiNote
        QTest::addColumn<qint64>("score"); // -1: none
        QTest::newRow("fenced report in text")
            << QJsonObject{{"text", "Report:\n```json\n{\"overall_gem_score\": 80}\n```"}} << "" << qint64(80);
        QTest::newRow("brace slice") << QJsonObject{{"text", "Sure {\"overall_gem_score\": 55} done"}} << ""
                                     << qint64(55);
        QTest::newRow("closing brace first") << QJsonObject{{"stdout", "} oops {"}} << "} oops {" << qint64(-1);
        QTest::newRow("empty output") << QJsonObject{{"stdout", ""}} << "" << qint64(-1);
    }
    void analysisFallsBackToTheAnswerAsNote()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(QString, note);
        QFETCH(qint64, score);
        FakeTool jcode("jcode");
        jcode.setRules({rule});
        const ReEntryReport report = JcodeBridge(jcode.executable()).analyze("{}", "m", std::nullopt, false, {});
        if (score >= 0) {
            QCOMPARE(report.overallGemScore, std::optional<qint64>(score));
        } else {
            QVERIFY(!report.overallGemScore);
            QCOMPARE(report.aiNote, std::optional<QString>(note));
        }
    }

    void deepAnalysisWorksInTheProject()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", visionAnswer}}});
        const QString project = test::homeDir();
        const QByteArray record = QJsonDocument(QJsonObject{{"project_path", project}}).toJson();
        const auto report = JcodeBridge(jcode.executable()).analyze(record, "deepseek-chat", std::nullopt, true, {});
        QCOMPARE(report.overallGemScore, std::optional<qint64>(66));
        QCOMPARE(jcode.calls()[0]["cwd"].toString(), project);
        QCOMPARE(jcode.calls()[0]["tools"].toString(), QString("read,grep,glob"));
    }

    void auditTriesTwiceThenGivesUp()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", "} not an audit {"}}});
        QVERIFY(!JcodeBridge(jcode.executable()).implementationAudit(test::homeDir(), "m", {}));
        QCOMPARE(jcode.calls().size(), 2);
        QVERIFY(logText().contains("implementationAudit: unparseable result (attempt 1)"));
        QVERIFY(logText().contains("implementationAudit: unparseable result (attempt 2)"));
    }

    void demandVerdictOnceAndNothingWhenUnreadable()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"text", "no verdict"}}});
        QVERIFY(!JcodeBridge(jcode.executable()).demandVerdict(test::homeDir(), "m", {}));
        QCOMPARE(jcode.calls().size(), 1);
        QVERIFY(logText().contains("demandVerdict: unparseable result"));
    }

    void objectText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("object"); // "<none>": no object
        QTest::newRow("prose around") << "a {\"x\":1} b"
                                      << "{\"x\":1}";
        QTest::newRow("no braces") << "plain"
                                   << "plain";
        QTest::newRow("reversed") << "} then {"
                                  << "<none>";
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
        QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QCOMPARE(JcodeBridge::discoverJcode(), std::optional<QString>(installed));
        QVERIFY(logText().contains("jcode found on the tool search path: " + installed));
        QFile::remove(installed);
    }

    void whichProbeIsBounded()
    {
        const QString shell = test::homeDir() + "/slow-shell";
        test::writeFile(shell, "#!/bin/sh\nsleep 30\necho /bin/sh\n");
        QFile::setPermissions(shell, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!JcodeBridge::runWhichJcode(shell, {}, std::chrono::seconds(1)));
        QVERIFY(clock.elapsed() < 10000);
        const QString quick = test::homeDir() + "/quick-shell";
        test::writeFile(quick, "#!/bin/sh\necho /bin/sh\n");
        QFile::setPermissions(quick, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(JcodeBridge::runWhichJcode(quick, {}), std::optional<QString>("/bin/sh"));
        QVERIFY(!JcodeBridge::runWhichJcode(test::homeDir() + "/no-shell", {}));
    }
};

class AgentOrchestratorTest : public QObject {
    Q_OBJECT
private slots:
    void gitSummary_data()
    {
        QTest::addColumn<QJsonValue>("git");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QJsonValue() << "no git";
        QTest::newRow("full") << QJsonValue(
            QJsonObject{{"total_commits", 12}, {"stale_days", 3}, {"last_commit_message", QString(120, 'm')}})
                              << "12 commits, 3d stale, last: " + QString(80, 'm');
        QTest::newRow("odd types") << QJsonValue(QJsonObject{{"total_commits", "12"}, {"stale_days", 2.5}})
                                   << "0 commits, 0d stale, last: \u2014";
    }
    void gitSummary()
    {
        QFETCH(QJsonValue, git);
        QFETCH(QString, line);
        QCOMPARE(AgentOrchestrator::gitSummaryString(git.isObject() ? std::optional(git.toObject()) : std::nullopt),
                 line);
    }

    void lanesMergeInTheOrderTheyFinish()
    {
        FakeTool jcode("jcode");
        jcode.setRules({
            QJsonObject{{"contains", "You are a project analyst."}, {"text", visionAnswer}, {"sleep", 8}},
            QJsonObject{{"contains", "You are a software architect."},
                        {"text", R"({"history": ["architecture said"], "stack": [{"n": "C++", "p": "90%"}]})"}},
            QJsonObject{{"contains", "You are a project manager."},
                        {"text", R"({"roadmap": [{"t": "ship", "d": "now", "next": true}]})"}},
            QJsonObject{{"contains", "You are a lead developer."}, {"stderr", "model overloaded"}, {"exit", 1}},
            QJsonObject{
                {"contains", "You are a senior engineer."},
                {"text", R"({"capabilities": [{"name": "CI", "detail": "d", "tags": []}], "demand": "ignored"})"}},
        });
        AgentOrchestrator orchestrator(jcode.executable(), 30);
        const QByteArray record =
            R"({"project_path": "/nowhere", "git": {"total_commits": 4, "stale_days": 1, "last_commit_message": "init"}})";
        const ReEntryReport report = orchestrator.analyze(record, "gpt-5", std::nullopt, true, {});
        QCOMPARE(report.overallGemScore, std::optional<qint64>(66));
        QCOMPARE(report.history,
                 std::optional<std::vector<QString>>({"vision said"})); // vision finished last: it answers seconds
                                                                        // after the others, even on a loaded machine
        QVERIFY(report.stack && report.roadmap && report.capabilities);
        QVERIFY(!report.threads && !report.demand);
        QVERIFY(logText().contains("Agent deep /nowhere: 1 lane(s) failed [threads], kept ["));
        QVERIFY(logText().contains(", vision]"));

        const auto calls = jcode.calls();
        QCOMPARE(calls.size(), 5);
        for (const auto& call : calls) {
            QCOMPARE(call["provider"].toString(), QString("openai"));
            QCOMPARE(call["tools"].toString(), QString("none"));
            const QString prompt = call["prompt"].toString();
            const bool withGit = !prompt.startsWith("You are a software architect.")
                && !prompt.startsWith("You are a senior engineer.");
            QCOMPARE(prompt.contains("\n\nGit: 4 commits, 1d stale, last: init\n\n"), withGit);
        }
    }

    void everyLaneFailing()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"exit", 1}}});
        const ReEntryReport report =
            AgentOrchestrator(jcode.executable(), 30).analyze("not json", "m", std::nullopt, true, {});
        QCOMPARE(report, ReEntryReport());
        QVERIFY(logText().contains("Agent deep : 5 lane(s) failed [") && logText().contains("], kept []"));
    }

    void undecodableAnswers()
    {
        FakeTool jcode("jcode");
        const QString prose = "Here it is {\"overall_gem_score\": 50} and a closing remark }";
        jcode.setRules({QJsonObject{{"contains", "You are a project analyst."}, {"text", prose}},
                        QJsonObject{{"text", R"({"recency": "high", "roadmap": [{"t": "x", "d": "y"}]})"}}});
        AgentOrchestrator orchestrator(jcode.executable(), 30);
        const ReEntryReport report = orchestrator.analyze("{}", "m", std::nullopt, true, {});
        QCOMPARE(report.aiNote, std::optional<QString>(prose.left(200)));
        QVERIFY(!report.overallGemScore && !report.recency && !report.roadmap);
        QVERIFY(orchestrator.capabilities(test::homeDir(), "m", {}).empty());
    }

    void failedRunMessage()
    {
        FakeTool jcode("jcode");
        jcode.setRules({QJsonObject{{"stdout", QString(150, 'o')}, {"exit", 1}}});
        QCOMPARE(jcodeFailure([&] { AgentOrchestrator(jcode.executable(), 30).complete("x", "m", {}); }),
                 "Agent failed: " + QString(100, 'o'));
    }

    void auditStartsNothing()
    {
        FakeTool jcode("jcode");
        QVERIFY(!AgentOrchestrator(jcode.executable(), 30).implementationAudit(test::homeDir(), "m", {}));
        QVERIFY(jcode.calls().isEmpty());
    }
};

TAVRIN_TEST(JcodeBridgeTest)
TAVRIN_TEST(AgentOrchestratorTest)
#include "JcodeTest.moc"
