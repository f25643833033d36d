/*
 * Runs the Codex command-line wrapper, and the bridge built on it, against a fake executable that
 * answers by scripted rules and logs each call with its kind, prompt, folder and visible keys. The
 * first class covers sign-in, prompt delivery, failures, time-out, cancelling and pictures. The
 * second creates real git repositories to check which files an audit samples and how answers are
 * decoded. Rules are set before the run, and the call log is read after it. Both classes check
 * after each test that no temporary run folder is left in the cache folder.
 */
#include "Tavrin/AI/CodexBridge.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/Cancelled.h"
#include "common/Locations.h"
#include "tests/support/FakeTool.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <thread>

using namespace tavrin;
using test::FakeTool;

namespace {

// Hidden entries are included, so a leftover cannot escape the check through its name.
QStringList leftoverRunFolders()
{
    return QDir(locations::cacheDir()).entryList({"brummholt-codex-*"}, QDir::AllEntries | QDir::Hidden);
}

// Turns the expected error into its text so that tests can compare messages. Another exception
// type passes through and fails the test.
QString codexFailureOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const CodexCLI::CLIError& error) {
        return QString::fromUtf8(error.what());
    }
    // A run that wrongly succeeds shows up as this text in the comparison.
    return "(no failure)";
}

// A git repository with the given tracked files.
QString makeRepository(const QString& name, const QMap<QString, QByteArray>& files)
{
    const QString root = test::homeDir() + "/" + name;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        test::writeFile(root + "/" + it.key(), it.value());
    test::run("git", {"init", "-q"}, root);
    // From here on the files are in the index, which is what makes them tracked.
    test::run("git", {"add", "-A"}, root);
    test::run("git", {"commit", "-q", "-m", "files"}, root);
    return root;
}

// The JSON follows a line of prose, so decoding has to find the object inside the answer.
const char* auditAnswer = R"(Here you go:
{"dimensions":[{"k":"slop","l":"AI Slop","v":70,"g":"few"}],"befunde":["main.swift: long function"]})";

} // namespace

class CodexCLITest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With a key in the environment, the call log shows whether it was passed on to Codex.
    void init() { qputenv("OPENAI_API_KEY", "sk-env"); }
    // Qt Test calls this after failed tests too, so a run folder left behind by an error is
    // noticed as well.
    void cleanup()
    {
        qunsetenv("OPENAI_API_KEY");
        QCOMPARE(leftoverRunFolders(), QStringList());
    }

    void completeUsesTheSubscriptionAndReturnsTheAnswerAsWritten()
    {
        FakeTool codex("codex");
        // An answer of just a line break counts as an answer and comes back untrimmed; an answer
        // file of zero bytes is a failure.
        codex.setRules({QJsonObject{{"answer", "\n"}}});
        // The last argument asks for the subscription, which puts a sign-in probe ahead of the
        // real run.
        QCOMPARE(CodexCLI::complete("Say hi", codex.executable(), 30, true), QString("\n"));
        const auto calls = codex.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0]["kind"].toString(), QString("login"));
        // The API key is withheld from the probe and from the run, so neither can use it instead
        // of the subscription.
        QCOMPARE(calls[0]["keys"].toArray(), QJsonArray());
        QCOMPARE(calls[1]["kind"].toString(), QString("complete"));
        QCOMPARE(calls[1]["prompt"].toString(), QString("Say hi"));
        QCOMPARE(calls[1]["keys"].toArray(), QJsonArray());
        // The run works in a temporary folder of its own, the kind that cleanup looks for.
        QVERIFY(calls[1]["cwd"].toString().contains("/brummholt-codex-"));
    }

    void completeWithoutSubscriptionKeepsTheEnvironment()
    {
        FakeTool codex("codex");
        codex.setRules({QJsonObject{{"answer", "ok"}}});
        QCOMPARE(CodexCLI::complete("x", codex.executable(), 30, false), QString("ok"));
        const auto calls = codex.calls();
        QCOMPARE(calls.size(), 1); // no sign-in probe
        QCOMPARE(calls[0]["keys"].toArray(), QJsonArray({"OPENAI_API_KEY"}));
    }

    void promptBeyondOneArgumentGoesOnStandardInput()
    {
        FakeTool codex("codex");
        codex.setRules({QJsonObject{{"answer", "read it"}}});
        // 140 * 1024 is 143,360 characters, more than the 131,072 bytes Linux accepts as one
        // argument. Passed that way, the process could not start.
        const QString prompt = "audit " + QString(140 * 1024, QChar('x'));
        QCOMPARE(CodexCLI::complete(prompt, codex.executable(), 30, false), QString("read it"));
        // The method value gives an empty entry if nothing was logged, so the test fails on a
        // comparison and not on an invalid index.
        const auto call = codex.calls().value(0);
        QCOMPARE(call["kind"].toString(), QString("complete"));
        QVERIFY(call["stdin"].toBool());
        QCOMPARE(call["prompt"].toString(), prompt);
    }

    void failedRuns_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("failure");
        // The limit message is neither the last line of standard error nor followed by silence on
        // standard output, yet it tells the user most.
        QTest::newRow("limit line wins over later lines")
            << QJsonObject{{"stderr", "starting\nYou've hit your usage limit. Try again at 5pm.\n"},
                           {"stdout", "cleanup done\nbye\n"},
                           {"exit", 1}}
            << "Codex: You've hit your usage limit. Try again at 5pm.";
        QTest::newRow("last line otherwise") << QJsonObject{{"stderr", "one\ntwo\n"}, {"exit", 1}} << "Codex: two";
        QTest::newRow("silent failure") << QJsonObject{{"exit", 1}} << "Codex: it stopped without saying why.";
        // A crash says that it crashed and the error it names, not a frame of its traceback.
        QTest::newRow("a crash with a Node.js traceback")
            << QJsonObject{{"stderr",
                            "file:///usr/lib/codex/cli.js:12\nTypeError: Cannot read properties of undefined\n"
                            "    at run (file:///usr/lib/codex/cli.js:12:5)\n    at main (cli.js:40:3)\n"},
                           {"exit", 1}}
            << "Codex: The agent crashed: TypeError: Cannot read properties of undefined";
        // 300 characters come in and 200 remain; the prefix is not counted.
        QTest::newRow("line cut to 200") << QJsonObject{{"stderr", QString(300, 'e')}, {"exit", 3}}
                                         << "Codex: " + QString(200, 'e');
        // 9 is also the number of the kill signal, but a program that exits with it by itself has
        // not timed out.
        QTest::newRow("exit code 9 is no time-out")
            << QJsonObject{{"exit", 9}} << "Codex: it stopped without saying why.";
        // The exit code is zero here, so success also depends on the content of the answer file.
        QTest::newRow("empty answer file")
            << QJsonObject{{"answer", ""}} << "Codex finished without an answer. Try again.";
        // Standard output does not stand in for the missing answer file.
        QTest::newRow("no answer file") << QJsonObject{{"stdout", "done"}}
                                        << "Codex finished without an answer. Try again.";
    }
    void failedRuns()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(QString, failure);
        FakeTool codex("codex");
        codex.setRules({rule});
        QCOMPARE(codexFailureOf([&] { CodexCLI::complete("x", codex.executable(), 30, false); }), failure);
    }

    void timeOutEndsTheRun()
    {
        FakeTool codex("codex");
        // The fake would sleep 20 seconds against a limit of one. Returning within 15 shows that
        // the run was ended, not waited for.
        codex.setRules({QJsonObject{{"sleep", 20}, {"answer", "late"}}});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(codexFailureOf([&] { CodexCLI::complete("x", codex.executable(), 1, false); }),
                 QString("Codex: it did not finish in time."));
        QVERIFY(clock.elapsed() < 15000);
    }

    void signInProbes_data()
    {
        QTest::addColumn<QJsonObject>("status");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("chatGPT");
        QTest::newRow("chatgpt") << QJsonObject{{"stdout", "Logged in using ChatGPT\n"}} << true << true;
        // The status may arrive on standard error and in other letter case.
        QTest::newRow("upper case") << QJsonObject{{"stderr", "LOGGED IN USING CHATGPT"}} << true << true;
        // Signed in, but not in a way that allows subscription runs.
        QTest::newRow("api key") << QJsonObject{{"stdout", "Logged in using an API key"}} << true << false;
        QTest::newRow("signed out") << QJsonObject{{"stdout", "Not logged in"}, {"exit", 1}} << false << false;
    }
    void signInProbes()
    {
        QFETCH(QJsonObject, status);
        QFETCH(bool, loggedIn);
        QFETCH(bool, chatGPT);
        FakeTool codex("codex");
        // Sets what the fake replies to the sign-in probe.
        codex.write("login.json", QJsonDocument(status).toJson());
        QCOMPARE(CodexCLI::isLoggedIn(codex.executable()), loggedIn);
        QCOMPARE(CodexCLI::usesChatGPTLogin(codex.executable()), chatGPT);
        // An executable that does not exist counts as signed out and raises no error.
        QVERIFY(!CodexCLI::isLoggedIn(test::homeDir() + "/no-codex"));
    }

    void subscriptionRunsRefuseWithoutChatGPT()
    {
        FakeTool codex("codex");
        codex.write("login.json", R"({"stdout": "Logged in using an API key"})");
        // Research and mission turns take no subscription flag; they require the ChatGPT sign-in
        // in any case, so the three calls fail alike.
        const QString expected = "Codex: Sign in with ChatGPT to use the subscription.";
        QCOMPARE(codexFailureOf([&] { CodexCLI::complete("x", codex.executable(), 30, true); }), expected);
        QCOMPARE(codexFailureOf([&] { CodexCLI::research("x", codex.executable(), 30); }), expected);
        QCOMPARE(codexFailureOf([&] { CodexCLI::missionTurn("x", codex.executable(), test::homeDir(), 30); }),
                 expected);
        // Nothing but probes was logged: the refusal comes before a prompt is sent.
        for (const auto& call : codex.calls())
            QCOMPARE(call["kind"].toString(), QString("login"));
    }

    void researchNeedsAWebSearchEvent()
    {
        FakeTool codex("codex");
        const QString searched = R"({"type":"item.completed","item":{"type":"web_search","query":"q"}})";
        // This rule answers prompts containing the given text; the second has no condition and
        // serves the other prompt. The output also holds a line that is not JSON and an unrelated
        // event, which must not hide the search that follows.
        codex.setRules({QJsonObject{{"contains", "with search"},
                                    {"answer", "found"},
                                    {"stdout", QString("not json\n{\"type\":\"turn.started\"}\n" + searched + "\n")}},
                        QJsonObject{{"answer", "made up"},
                                    {"stdout", R"({"type":"item.completed","item":{"type":"agent_message"}})"}}});
        QCOMPARE(CodexCLI::research("with search", codex.executable(), 30), QString("found"));
        // The fake did answer "made up", but without a search event that answer is discarded.
        QCOMPARE(codexFailureOf([&] { CodexCLI::research("without", codex.executable(), 30); }),
                 QString("Codex: No web search was performed; no research result was saved."));
        // Entry 0 is the sign-in probe, so the research run is entry 1.
        QCOMPARE(codex.calls().value(1)["kind"].toString(), QString("research"));
        QCOMPARE(codex.calls().value(1)["keys"].toArray(), QJsonArray());
    }

    void researchStopsWhenCancelled()
    {
        FakeTool codex("codex");
        codex.setRules({QJsonObject{{"sleep", 20}, {"answer", "late"}}});
        std::stop_source stop;
        QElapsedTimer clock;
        clock.start();
        // The stop comes once the fake has taken the call and sleeps.
        std::jthread canceller([&] {
            // The deadline keeps this thread from waiting forever if no call arrives; the stop is
            // requested either way.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (codex.calls().isEmpty() && std::chrono::steady_clock::now() < deadline)
                QThread::msleep(10);
            stop.request_stop();
        });
        QVERIFY_THROWS_EXCEPTION(Cancelled, CodexCLI::research("x", codex.executable(), 60, stop.get_token()));
        // Less than the 20 seconds of sleep and the 60 of the time limit, so just the stop can
        // have ended the run.
        QVERIFY(clock.elapsed() < 10000);
    }

    void missionTurnWorksInTheProject()
    {
        FakeTool codex("codex");
        codex.setRules({QJsonObject{{"answer", "changed two files"}}});
        const QString project = test::homeDir() + "/project";
        // The folder has to exist before it can serve as a working directory.
        QDir().mkpath(project);
        QCOMPARE(CodexCLI::missionTurn("Fix it", codex.executable(), project, 30), QString("changed two files"));
        const auto call = codex.calls().value(1);
        QCOMPARE(call["kind"].toString(), QString("missionTurn"));
        // A mission turn runs in the project itself and not in a temporary folder, since it is
        // meant to change files there.
        QCOMPARE(call["cwd"].toString(), project);
    }

    void pictureFindsTheDrawnFile_data()
    {
        QTest::addColumn<QJsonObject>("files");
        QTest::addColumn<QString>("picture"); // empty: no picture
        // a.jpg comes first by name, so a plain first match would return the wrong picture.
        QTest::newRow("cover wins") << QJsonObject{{"a.jpg", "jpg"}, {"cover.png", "cover"}} << "cover";
        // The text file is passed over, and the extension is matched whatever its letter case.
        QTest::newRow("other name, any case") << QJsonObject{{"notes.txt", "n"}, {"Scene.JPEG", "scene"}} << "scene";
        QTest::newRow("no picture") << QJsonObject{{"notes.txt", "n"}} << "";
        // A cover of zero bytes is treated like no picture.
        QTest::newRow("empty cover") << QJsonObject{{"cover.png", ""}} << "";
    }
    void pictureFindsTheDrawnFile()
    {
        QFETCH(QJsonObject, files);
        QFETCH(QString, picture);
        FakeTool codex("codex");
        codex.setRules({QJsonObject{{"files", files}}});
        // Rows with a picture must get through without an error. The catch branch accepts an error
        // just for rows that expect none, and then only noPicture.
        try {
            QCOMPARE(QString::fromUtf8(CodexCLI::picture("  a lighthouse \n", codex.executable(), 30)), picture);
            // The picture is the first logged call, so no sign-in probe came before it.
            const auto call = codex.calls().value(0);
            QCOMPARE(call["kind"].toString(), QString("picture"));
            QCOMPARE(call["prompt"].toString(), CodexCLI::picturePrompt("a lighthouse"));
            // The white space around the scene was trimmed; otherwise the spacing before "No text"
            // would differ.
            QVERIFY(call["prompt"].toString().contains("The scene: a lighthouse No text,"));
        } catch (const CodexCLI::CLIError& error) {
            QVERIFY(picture.isEmpty());
            QVERIFY(error == CodexCLI::CLIError::noPicture());
        }
    }

    void argumentLists()
    {
        // With an answer file, the shell and image viewing tools are switched off and -o names the
        // file. The prompt comes last.
        QCOMPARE(CodexCLI::arguments("p", "/f", "read-only", QString("/f/answer.txt")),
                 QStringList({"exec", "--skip-git-repo-check", "--ignore-user-config", "--ignore-rules", "--ephemeral",
                              "-s", "read-only", "-C", "/f", "--disable", "shell_tool", "--disable", "unified_exec",
                              "--disable", "view_image", "-o", "/f/answer.txt", "p"}));
        // Without an answer file, the -o option and the disabled tools both drop out, so a run in
        // a writable folder can work on it.
        QCOMPARE(CodexCLI::arguments("p", "/f", "workspace-write", std::nullopt),
                 QStringList({"exec", "--skip-git-repo-check", "--ignore-user-config", "--ignore-rules", "--ephemeral",
                              "-s", "workspace-write", "-C", "/f", "p"}));
    }
};

class CodexBridgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QCOMPARE(leftoverRunFolders(), QStringList()); }

    void auditSamplesAtMostFortyTrackedFiles()
    {
        QMap<QString, QByteArray> files;
        for (int i = 0; i < 45; ++i)
            files.insert(QString("src/file%1.swift").arg(i, 2, 10, QChar('0')), "let x = 1\n");
        // Sorts before the numbered files and takes one of the 40 places. Its first line looks
        // like a credential and has to be masked.
        files.insert("src/aa/Config.swift", "let api_key = \"sk-live-123\"\nlet name = \"ok\"\n");
        // This file is left out for its type, the next two for the words in their paths.
        files.insert("README.md", "not source\n");
        files.insert("Secrets/Keys.swift", "let x = 2\n");
        files.insert("src/CredentialStore.swift", "let y = 3\n");
        const QString root = makeRepository("audited", files);
        // The link is tracked but points outside the repository. Its name sorts ahead of the
        // others, so following it would put foreign content first in the sample.
        QFile::link(test::homeDir() + "/outside.swift", root + "/src/0link.swift");
        test::writeFile(test::homeDir() + "/outside.swift", "let outside = 1\n");
        test::run("git", {"add", "-A"}, root);
        test::run("git", {"commit", "-q", "-m", "link"}, root);

        FakeTool codex("codex");
        codex.setRules({QJsonObject{{"answer", auditAnswer}}});
        CodexBridge bridge(codex.executable());
        const auto audit = bridge.implementationAudit(root, "ignored", {});
        QVERIFY(audit);
        // The note about the limited sample comes ahead of what the model found.
        QCOMPARE(*audit->befunde,
                 std::vector<QString>({"Based on a limited sample of 40 tracked files, not the complete repository.",
                                       "main.swift: long function"}));
        QCOMPARE(audit->dimensions.size(), std::size_t(1));

        const QString prompt = codex.calls().last()["prompt"].toString();
        // One heading for each sampled file.
        QCOMPARE(prompt.count("\n### "), 40);
        QVERIFY(prompt.startsWith("Review ONLY the following partial code sample"));
        // Just the value is masked; the name api_key and the harmless line after it stay. The
        // sample keeps its own final line break, and an added empty gap separates it from the next
        // heading.
        QVERIFY(prompt.contains("\n\n<CODE_SAMPLE>\n### src/aa/Config.swift\nlet api_key = ***\nlet name = "
                                "\"ok\"\n\n\n### src/file00.swift"));
        QVERIFY(prompt.endsWith("\n</CODE_SAMPLE>"));
        QVERIFY(!prompt.contains("sk-live-123"));
        QVERIFY(!prompt.contains("Secrets/") && !prompt.contains("Credential") && !prompt.contains("0link"));
        // Config.swift plus file00 to file38 make 1 + 39 = 40, so file39 is the first one left
        // out.
        QVERIFY(!prompt.contains("file39.swift"));
        QVERIFY(prompt.contains("file38.swift"));
    }

    void auditStopsAtTheByteBound()
    {
        QMap<QString, QByteArray> files;
        // 4,000 characters of three bytes each: eight files fill 96,000 bytes, a ninth would cross 100,000.
        for (int i = 0; i < 10; ++i)
            files.insert(QString("big%1.rs").arg(i), QString(4100, QChar(0x20AC)).toUtf8());
        // These few bytes would still fit after 96,000, but sampling stops at the first file that
        // crosses the bound and does not look for smaller ones.
        files.insert("small.rs", "fn main() {}\n");
        const QString root = makeRepository("bounded", files);
        const QStringList samples = CodexBridge::auditSamples(root);
        QCOMPARE(samples.size(), 8);
        // Each file is cut from 4,100 to 4,000 characters, and the cut does not split a character
        // of several bytes.
        QCOMPARE(samples.first(), "### big0.rs\n" + QString(4000, QChar(0x20AC)));
        QVERIFY(!samples.join("").contains("small.rs"));
    }

    void auditFileSizeLimit()
    {
        // 200,000 bytes are still accepted, and one more leaves the file out entirely instead of
        // shortening it.
        const QString root = makeRepository("sizes",
                                            {{"a.py", QByteArray(200000, 'a')}, {"b.py", QByteArray(200001, 'b')}});
        const QStringList samples = CodexBridge::auditSamples(root);
        QCOMPARE(samples.size(), 1);
        QVERIFY(samples[0].startsWith("### a.py\naaaa"));
    }

    void auditFailures_data()
    {
        QTest::addColumn<bool>("repository");
        QTest::addColumn<QString>("failure");
        QTest::newRow("only secret paths") << true << "Codex: No tracked source files were available for the audit.";
        QTest::newRow("not a repository") << false << "Codex: Could not list tracked source files for the audit.";
    }
    void auditFailures()
    {
        QFETCH(bool, repository);
        QFETCH(QString, failure);
        QString root = test::homeDir() + "/plain";
        QDir().mkpath(root);
        // One path matches by its folder and the other by part of its file name, both in other
        // letter case.
        if (repository)
            root = makeRepository("secretive", {{"SECRET/a.swift", "x"}, {"lib/MyCredentials.ts", "y"}});
        FakeTool codex("codex");
        CodexBridge bridge(codex.executable());
        QCOMPARE(codexFailureOf([&] { bridge.implementationAudit(root, "", {}); }), failure);
        // A sign-in probe would be acceptable here, but no prompt may go out without samples.
        for (const auto& call : codex.calls())
            QVERIFY(call["kind"].toString() != "complete");
    }

    // A repository git cannot run in (more filter drivers than the listing takes): the audit fails
    // in the launcher's words and asks Codex nothing.
    void auditOfAGitThatCannotRunSaysWhy()
    {
        const QString root = makeRepository("unlistable", {{"main.go", "package main\n"}});
        test::HostileRepos::overfillDriverListing(root);
        FakeTool codex("codex");
        CodexBridge bridge(codex.executable());
        const QString failure = codexFailureOf([&] { bridge.implementationAudit(root, "", {}); });
        // Compares just the beginning, because the reason in parentheses is git's or the
        // launcher's own wording.
        QVERIFY2(failure.startsWith("Codex: Could not list tracked source files for the audit: git could not run in "
                                    + root + " ("),
                 qPrintable(failure));
        for (const auto& call : codex.calls())
            QVERIFY(call["kind"].toString() != "complete");
    }

    void auditAnswerThatDoesNotDecodeGivesNothing()
    {
        const QString root = makeRepository("undecodable", {{"main.go", "package main\n"}});
        FakeTool codex("codex");
        // An answer without JSON gives an empty result here, whereas analyze throws.
        codex.setRules({QJsonObject{{"answer", "I could not judge this."}}});
        QVERIFY(!CodexBridge(codex.executable()).implementationAudit(root, "", {}));
    }

    void analyzeReadsTheReportOfAnyRecord_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("deep");
        QTest::newRow("not json, fast") << QByteArray("not json") << false;
        QTest::newRow("record, deep") << QByteArray(R"({"project_path":"/nowhere","git":{"is_repo":false}})") << true;
    }
    void analyzeReadsTheReportOfAnyRecord()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, deep);
        FakeTool codex("codex");
        // The object sits between two sentences and has to be cut out of them.
        codex.setRules(
            {QJsonObject{{"answer", "Sure! {\"overall_gem_score\": 71, \"vision\": \"v\"} Hope it helps."}}});
        CodexBridge bridge(codex.executable());
        const ReEntryReport report = bridge.analyze(AnalysisInput::fromRecord(record), "", deep, {});
        QCOMPARE(report.overallGemScore, std::optional<qint64>(71));
        QCOMPARE(report.vision, std::optional<QString>("v"));
        const QString prompt = codex.calls().last()["prompt"].toString();
        // The context heading is in the deep prompt and absent from the fast one.
        QCOMPARE(prompt.contains("\n\nProject context (use ONLY this data):\n"), deep);
    }

    void analyzeWithoutReportFails()
    {
        FakeTool codex("codex");
        codex.setRules({QJsonObject{{"answer", "no json here"}}});
        // The run itself succeeds, so this is the error for an unusable answer and not a CLIError.
        QVERIFY_THROWS_EXCEPTION(
            OpenAICompatibleBridge::BridgeError,
            CodexBridge(codex.executable()).analyze(AnalysisInput::fromRecord("{}"), "", false, {}));
    }

    void demandVerdictAndCapabilities()
    {
        FakeTool codex("codex");
        // The answer is wrapped in a Markdown code fence, which must not disturb decoding.
        codex.setRules({QJsonObject{{"answer", R"(```json
{"demand_score": 62, "audience": "a", "riskiest_assumption": "r", "cheapest_proof_step": "c", "verdict": "go"}
```)"}}});
        CodexBridge bridge(codex.executable());
        const auto verdict = bridge.demandVerdict(test::homeDir(), std::nullopt, "", {});
        QVERIFY(verdict);
        QCOMPARE(verdict->demandScore, 62);
        // Capabilities and searchesWeb answer without starting Codex, so the count has to stay the
        // same.
        const int callsBefore = codex.calls().size();
        QVERIFY(bridge.capabilities(test::homeDir(), "", {}).empty());
        QVERIFY(bridge.searchesWeb());
        QCOMPARE(codex.calls().size(), callsBefore);
    }
};

TAVRIN_TEST(CodexCLITest)
TAVRIN_TEST(CodexBridgeTest)
#include "CodexTest.moc"
