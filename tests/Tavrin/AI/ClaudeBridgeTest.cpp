/*
 * Runs ClaudeBridge and ClaudeChatDriver against a fake `claude` executable and checks both what
 * they return and how they called it. A test first scripts the fake with files named after the
 * call they answer, such as 1.jsonl for the first, then makes its requests, then reads back the
 * recorded arguments, stdin and working folder. A call without a scripted answer echoes its
 * prompt. Scripting must come before the requests, since it points FAKE_CLAUDE_DIR at a new
 * folder.
 */
#include "AgentFixtures.h"

#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/ClaudeChatDriver.h"
#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/WibbeltLogger.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QtTest>

#include <optional>

using namespace tavrin;

namespace {

using test::fakeClaude;

// Drift has the lower score, 35 against 70, so it is the dimension the follow-up question must
// pick.
const QByteArray auditJson =
    R"({"dimensions":[{"k":"slop","l":"AI Slop","v":70,"g":"some"},)"
    R"({"k":"drift","l":"Docs drift","v":35,"g":"docs lag"}],"befunde":["main.py: no tests"]})";

} // namespace

class ClaudeBridgeTest : public QObject {
    Q_OBJECT

    test::FakeClaudeScript m_fake;

    // Each call makes a new folder, so call numbers and the record start afresh for every test.
    // Tests that need no files still call it for that reason.
    void script(const QMap<QString, QByteArray>& files = {}) { m_fake = test::FakeClaudeScript(files); }
    QList<QJsonObject> calls() const { return m_fake.calls(); }
    QStringList argsOf(int call) const { return m_fake.argsOf(call); }

    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, so the
    // redirection spans the whole class.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    void deepAnalysisOfAProject()
    {
        const QString project = test::makeAgentProject("revival");
        script({{"1.jsonl", test::readFile(test::fixturePath("claude/deep-analysis.jsonl"))}});
        QStringList progress;
        // False leaves the bridge unbound from a subscription; the tests that pass true cover the
        // sign-in check.
        ClaudeBridge bridge(fakeClaude(), false);
        // Both handlers are set before analyze, as they are called during the run, and they write
        // to local lists that must outlive it.
        bridge.setProgressHandler([&](const QString& line) { progress << line; });
        QStringList limitEvents;
        bridge.setLimitEventHandler([&](const QString& line) { limitEvents << line; });

        const ReEntryReport report = bridge.analyze(AnalysisInput::fromRecord(test::agentProjectRecord(project)),
                                                    "opus", true, {});
        // The fallback of -1 makes a missing score fail the comparison with a readable value.
        QCOMPARE(report.overallGemScore.value_or(-1), 72);
        QCOMPARE(report.vision.value_or(""), QStringLiteral("Make re-entry into old projects painless."));
        QVERIFY(report.roadmap && report.roadmap->size() == 1);
        QCOMPARE(progress, (QStringList{"Read: /project/README.md", "Reading the project facts now."}));

        QCOMPARE(calls().size(), 1); // a usable first answer needs no second run
        const QString prompt = calls()[0].value("stdin").toString();
        QVERIFY(prompt.contains(
            "Project context (use ONLY this data, you have NO tools — answer right away with the JSON):\n"));
        QVERIFY(prompt.contains("A tool that brings old projects back to life."));
        const QStringList args = argsOf(0);
        // mid takes the flag and the argument after it. If the flag is missing, indexOf gives -1
        // and the slice cannot equal the pair.
        QCOMPARE(args.mid(args.indexOf("--model"), 2), (QStringList{"--model", "opus"}));
        // An empty tool list backs up the prompt's statement that there are no tools; the README
        // text travels in the prompt instead.
        QCOMPARE(args.mid(args.indexOf("--tools"), 2), (QStringList{"--tools", ""}));
        QVERIFY(args.contains("--no-session-persistence"));
        // The analysis runs in the CLI's own work folder, not in the project.
        QCOMPARE(calls()[0].value("cwd").toString(), ClaudeCodeCLI::workFolder());

        // The limit event goes to the handler as a raw line that ClaudeUsage can parse. The last
        // check shows that the bridge itself leaves the limits file unwritten.
        QCOMPARE(limitEvents.size(), 1);
        const auto windows = ClaudeUsage::parseEvent(limitEvents.front());
        QVERIFY(windows.has_value());
        QCOMPARE(windows->value("seven_day").value("used_percentage"), 90.0);
        QVERIFY(!QFile::exists(ClaudeUsage::limitsFilePath()));
    }

    void analysisAttempts_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("expected"); // JSON of the report; empty: the answer does not read
        const QString noise = "Sorry, I could not do that. " + QString(500, QLatin1Char('x'));
        // A score by itself counts as substance, so the first answer is final and there is no
        // second run.
        QTest::newRow("gem score only is enough") << R"({"overall_gem_score": 40})"
                                                  << "" << 1 << R"({"overall_gem_score":40})";
        // A note alone is too little. The expected report has only the vision, so the first
        // answer's note is not merged into the second.
        QTest::newRow("note only gets a second run") << R"({"ai_note": "just a note"})"
                                                     << R"({"vision": "v"})" << 2 << R"({"vision":"v"})";
        // The second answer is the last chance, so a report with only a note is accepted here, and
        // its Markdown fence is stripped.
        QTest::newRow("a fenced report without substance")
            << "no json"
            << "```json\n{\"ai_note\": \"just a note\"}\n```" << 2 << R"({"ai_note":"just a note"})";
        // Prose is no report with prose as its note: nothing may be stored from it.
        QTest::newRow("prose twice") << "no json" << noise << 2 << "";
        // One answer breaks off inside an array, the other inside a string; neither may be patched
        // up into a partial report.
        QTest::newRow("cut-off JSON twice") << "{\"vision\": \"a plan\", \"roadmap\": ["
                                            << "{\"vision\": \"half" << 2 << "";
        QTest::newRow("empty answers") << ""
                                       << "" << 2 << "";
    }

    void analysisAttempts()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, runs);
        QFETCH(QString, expected);
        // The second answer is scripted even for rows that expect one run, so an unneeded retry
        // would succeed quietly and only the call count would reveal it.
        script({{"1.jsonl", test::claudeResultLine(first)}, {"2.jsonl", test::claudeResultLine(second)}});
        ClaudeBridge bridge(fakeClaude(), false);
        // A record without a project path still gets its prompt.
        if (expected.isEmpty()) {
            // An unreadable answer ends in an exception, not in an empty report that a caller
            // could take for a result.
            QVERIFY_THROWS_EXCEPTION(UnreadableAnswer, bridge.analyze(AnalysisInput::fromRecord("{}"), "", false, {}));
        } else {
            const ReEntryReport report = bridge.analyze(AnalysisInput::fromRecord("{}"), "", false, {});
            // Comparing the whole JSON also proves that no field beyond the expected ones was
            // filled.
            QCOMPARE(QJsonDocument(report.toJson()).toJson(QJsonDocument::Compact), expected.toUtf8());
        }
        // The exact count also sets the upper bound: two bad answers do not lead to a third run.
        QCOMPARE(calls().size(), runs);
        if (runs == 2)
            QVERIFY(calls()[1].value("stdin").toString().endsWith(
                "\n\nAnswer ONLY with the bare JSON object, without any explanation."));
    }

    // An audit takes two runs: the first rates the code, the second resumes that session to ask
    // about the weakest dimension, and its reply joins the findings.
    void auditWithFollowUp()
    {
        const QString project = test::makeAgentProject("audited");
        script({{"1.jsonl", test::claudeResultLine(QString::fromUtf8(auditJson), "audit-session")},
                {"2.jsonl", test::claudeResultLine("Split docs.md lines 1-40; first update the README.")}});
        ClaudeBridge bridge(fakeClaude(), false);
        const auto audit = bridge.implementationAudit(project, "", {});
        QVERIFY(audit);
        // The follow-up's reply goes in front of the existing findings, prefixed with the
        // dimension's label.
        QCOMPARE(*audit->befunde,
                 (std::vector<QString>{"Deep dive Docs drift: Split docs.md lines 1-40; first update the README.",
                                       "main.py: no tests"}));
        QVERIFY(calls()[0].value("stdin").toString().startsWith(
            "You are a tough code reviewer for AI-generated projects. Read the real code in the repo " + project));
        QVERIFY(argsOf(0).contains("--add-dir") && argsOf(0).contains(project));
        // The first run has to keep its session, unlike the analysis, or the second would have
        // nothing to resume.
        QVERIFY(!argsOf(0).contains("--no-session-persistence"));
        QCOMPARE(argsOf(1).mid(argsOf(1).indexOf("--resume"), 2), (QStringList{"--resume", "audit-session"}));
        // The label and score come from the answer: its "Docs drift" is used, not the "Spec drift"
        // that the prompt suggests.
        QCOMPARE(calls()[1].value("stdin").toString(),
                 QStringLiteral("Your weakest dimension was Docs drift (35/100). Name the 2 most concrete files for it "
                                "(with line range, if possible) and the ONE first refactoring step — max. 3 sentences "
                                "in English, text only, no JSON."));
    }

    // Holds the full prompt word for word, so a change to the wording has to be made here as well.
    // The six keys appear twice, in the explanation and in the JSON template, and must agree.
    void auditPromptText()
    {
        const QString expected =
            "You are a tough code reviewer for AI-generated projects. Read the real code in the repo /p/x (samples of "
            "the largest/most important files, README/docs for comparison) and rate the IMPLEMENTATION on 6 dimensions "
            "(0–100, 100 = exemplary) plus the 3–5 most concrete findings with the file (1 line of English each).\n"
            "\n"
            "- slop: little generic AI boilerplate / dead abstractions / over-engineering (100 = clean)\n"
            "- umfang: codebase size relative to the feature set (100 = appropriately lean)\n"
            "- wartbarkeit: file sizes, monoliths, clear responsibilities\n"
            "- qualitaet: naming, idioms, error handling, use of the type system\n"
            "- redundanz: little copy-paste / duplicated logic\n"
            "- drift: the code delivers what the docs/README promise (100 = no drift)\n"
            "\n"
            "Return ONLY this JSON (no Markdown, no explanation), text values in English:\n"
            "{\"dimensions\":[\n"
            "  {\"k\":\"slop\",\"l\":\"AI Slop\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
            "  {\"k\":\"umfang\",\"l\":\"Size\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
            "  {\"k\":\"wartbarkeit\",\"l\":\"Maintainability\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
            "  {\"k\":\"qualitaet\",\"l\":\"Code quality\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
            "  {\"k\":\"redundanz\",\"l\":\"Redundancy\",\"v\":<0-100>,\"g\":\"<gap>\"},\n"
            "  {\"k\":\"drift\",\"l\":\"Spec drift\",\"v\":<0-100>,\"g\":\"<gap>\"}],\n"
            " \"befunde\":[\"<finding with file>\",\"<…>\"]}\n"
            "\n"
            "Keep the JSON COMPACT — \"g\" max. 10 words, \"befunde\" max. 4 entries of max. 80 characters each.";
        QCOMPARE(ClaudeBridge::implementationAuditPrompt("/p/x"), expected);
    }

    void auditWithoutSessionOrDimensions_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("decoded");
        // Without a session id the audit stands as it is, since there is no session to resume.
        QTest::newRow("no session id") << auditJson << "" << true;
        // An audit with no dimensions still decodes, but has no weakest one to ask about.
        QTest::newRow("no dimensions") << QByteArray(R"({"dimensions":[]})") << "s" << true;
        QTest::newRow("not an audit") << QByteArray("I could not read the code.") << "s" << false;
    }

    void auditWithoutSessionOrDimensions()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, session);
        QFETCH(bool, decoded);
        script({{"1.jsonl", test::claudeResultLine(QString::fromUtf8(answer), session)}});
        ClaudeBridge bridge(fakeClaude(), false);
        const auto audit = bridge.implementationAudit(test::homeDir(), "", {});
        QCOMPARE(audit.has_value(), decoded);
        // In these rows the findings are present exactly when there are dimensions: the first row
        // brings both, the second neither. A failed follow-up condition must not invent findings.
        if (audit)
            QCOMPARE(audit->befunde.has_value(), !audit->dimensions.empty());
        // The follow-up is skipped in all three rows, so one run is the total.
        QCOMPARE(calls().size(), 1);
    }

    void subscriptionBoundBridgeNeedsAClaudeAccount()
    {
        // The fake reports a valid login, but by API key. Being logged in is therefore not enough
        // for a bridge bound to a subscription; the method counts too.
        script({{"auth.json", R"({"loggedIn": true, "authMethod": "api_key"})"}});
        ClaudeBridge bridge(fakeClaude(), true);
        try {
            bridge.complete("hi", "", {});
            QFAIL("an API-key sign-in must not run a subscription request");
        } catch (const ClaudeCodeCLI::CLIError& error) {
            QCOMPARE(error.kind(), ClaudeCodeCLI::CLIError::Kind::notLoggedIn);
        }
        // The same refusal surfaces differently here: complete throws, while the audit returns
        // nothing and leaves the reason in the log.
        QVERIFY(!bridge.implementationAudit(test::homeDir(), "", {}));
        // Flushed first, so that the message is in the file before it is read.
        WibbeltLogger::flush();
        QVERIFY(test::readFile(WibbeltLogger::logFilePath())
                    .contains("implementationAudit(Claude): Claude Code is not signed in"));
        // Asking for the sign-in state is allowed, so the calls need not be empty; each must be an
        // `auth` call.
        for (const QJsonObject& call : calls())
            QCOMPARE(call.value("args").toArray().at(0).toString(), QStringLiteral("auth")); // no run started
    }

    void usageLimitOfTheAuditPassesOn()
    {
        script({{"1.jsonl", test::readFile(test::fixturePath("claude/usage-limit.jsonl"))}});
        ClaudeBridge bridge(fakeClaude(), false);
        // A usage limit is not swallowed like the missing sign-in above: it reaches the caller as
        // an exception, so it cannot pass for an audit without a result.
        QVERIFY_THROWS_EXCEPTION(ClaudeCodeCLI::CLIError, bridge.implementationAudit(test::homeDir(), "", {}));
    }

    void subscriptionRunsWithholdApiKeys()
    {
        script();
        // Set in the test's own environment, which a child process would inherit unless the bridge
        // removes it.
        qputenv("ANTHROPIC_API_KEY", "sk-test");
        ClaudeBridge bridge(fakeClaude(), true);
        QCOMPARE(bridge.complete("hi", "", {}), QStringLiteral("echo: hi"));
        qunsetenv("ANTHROPIC_API_KEY");
        // Looks at the last call, the run itself, because a sign-in check may come before it. The
        // list names the ANTHROPIC_* variables the fake saw.
        QCOMPARE(calls().last().value("anthropic").toArray(), QJsonArray());
    }

    void completionsAndWork()
    {
        const QString project = test::makeAgentProject("worked");
        script();
        ClaudeBridge bridge(fakeClaude(), false);
        QCOMPARE(bridge.research("news?", "", {}), QStringLiteral("echo: news?"));
        // Research gets web search as its single tool, in contrast to the empty list of an
        // analysis.
        QCOMPARE(argsOf(0).mid(argsOf(0).indexOf("--tools"), 2), (QStringList{"--tools", "WebSearch"}));
        QCOMPARE(bridge.completeIn(project, "check setup", "", {}), QStringLiteral("echo: check setup"));
        // Work in a project starts in its folder and may edit files there, so both the working
        // folder and the permission mode differ from a plain completion.
        QCOMPARE(calls()[1].value("cwd").toString(), project);
        QVERIFY(argsOf(1).contains("acceptEdits"));
        QVERIFY(bridge.searchesWeb());
        QVERIFY(bridge.capabilities(project, "", {}).empty());
        // Still two calls: neither searchesWeb nor capabilities started the tool.
        QCOMPARE(calls().size(), 2);
    }

    void chatKeepsOrDropsItsSession()
    {
        // Five sends follow. Two are answered, the third sleeps 30 s past the 3 s limit, the
        // fourth gets an event without a result plus an error text, and the fifth has no file and
        // is echoed.
        script({{"1.jsonl", test::claudeResultLine("Hello!", "chat-1")},
                {"2.jsonl", test::claudeResultLine("Still here.", "chat-2")},
                {"3.sleep", "30"},
                {"4.jsonl", "{}\n"},
                {"4.stderr", "broken pipe"}});
        // Long enough for a fake that starts slowly on a busy machine, short beside the 30 s sleep.
        ClaudeChatDriver driver(fakeClaude(), "sonnet", "You are Rovivo.", std::nullopt, 3);
        QCOMPARE(driver.send("Hi", {}), QStringLiteral("Hello!"));
        QVERIFY(!argsOf(0).contains("--resume"));
        QCOMPARE(argsOf(0).mid(argsOf(0).indexOf("--system-prompt"), 2),
                 (QStringList{"--system-prompt", "You are Rovivo."}));
        QCOMPARE(driver.send("Again", {}), QStringLiteral("Still here."));
        // Each answer's session id replaces the one before: this send resumes chat-1, and its own
        // answer moves the driver on to chat-2.
        QCOMPARE(argsOf(1).mid(argsOf(1).indexOf("--resume"), 2), (QStringList{"--resume", "chat-1"}));

        QVERIFY_THROWS_EXCEPTION(ClaudeCodeCLI::CLIError, driver.send("slow", {})); // time-out keeps the session
        QCOMPARE(driver.sessionId().value_or("-"), QStringLiteral("chat-2"));
        // Unlike a time-out, a failed run drops the session, so a broken one is not resumed again
        // and again.
        QVERIFY_THROWS_EXCEPTION(ClaudeCodeCLI::CLIError, driver.send("fails", {}));
        QVERIFY(!driver.sessionId());
        QCOMPARE(driver.send("fresh", {}), QStringLiteral("echo: fresh"));
        // Index 4 is the fifth send, which has to open a new session after the drop.
        QVERIFY(!argsOf(4).contains("--resume"));
    }
};

TAVRIN_TEST(ClaudeBridgeTest)
#include "ClaudeBridgeTest.moc"
