/*
 * Checks how the ClaudeCodeCLI functions build command lines, parse streamed JSON, run the program
 * and report failures, without calling the real tool. Tests that launch something first install a
 * scripted fake whose output, error text, exit status or delay they choose, then pass its path to
 * `run` or the sign-in probes. The fake records the calls it receives, so a test can also check
 * arguments, standard input, folder and environment afterwards. Pure parsing tests need no script
 * and work on literal lines. Table-driven tests pair a `_data` slot with the slot of the same
 * name, and the two must agree on column names and types.
 */
#include "AgentFixtures.h"

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/ClaudeUsage.h"
#include "common/Cancelled.h"
#include "common/LaunchError.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
namespace cli = tavrin::ClaudeCodeCLI;

// Qt needs this declaration to carry the enum through `addColumn` and `QFETCH`. It has to stand in
// the global namespace and before the first use as a column type.
Q_DECLARE_METATYPE(cli::Tools)

namespace {

using test::fakeClaude;

// Builds the baseline request that tests adjust. It leaves `persist`, `resume` and the other
// options at their defaults, so the argument tables below also pin those defaults. The 30 seconds
// apply unless a test sets its own limit.
cli::Request request(cli::Tools tools, const QString& prompt = QStringLiteral("Hello"))
{
    cli::Request r;
    r.prompt = prompt;
    r.tools = tools;
    r.cwd = cli::workFolder();
    r.timeoutSeconds = 30;
    return r;
}

QString line(const char* json)
{
    return QString::fromUtf8(json);
}

// Returns a copy of the caught error so a test can check kind and text after the run is over.
// Exceptions of other types pass through to the caller.
template <typename Call>
cli::CLIError cliFailureOf(Call call)
{
    try {
        call();
    } catch (const cli::CLIError& error) {
        return error;
    }
    // `qFail` records the failure but does not leave the function, so a value must still be
    // returned. The caller continues with that placeholder, and the test stays marked as failed.
    QTest::qFail("no CLIError thrown", __FILE__, __LINE__);
    return cli::CLIError::failed({});
}

} // namespace

class ClaudeCodeCLITest : public QObject {
    Q_OBJECT

    test::FakeClaudeScript m_fake;

    // Replaces the previous fake, so call it before a run and before reading `calls()`. Files
    // named `1.*` shape the first run, and `auth.*` the sign-in probe. Without files the fake
    // answers a prompt with "echo: " and the prompt itself.
    void script(const QMap<QString, QByteArray>& files = {}) { m_fake = test::FakeClaudeScript(files); }
    // Indexes start at 0 although script file names start at 1: `1.jsonl` belongs to
    // `calls().value(0)`. `value` gives an empty object when no such call was recorded, so a
    // comparison fails instead of crashing.
    QList<QJsonObject> calls() const { return m_fake.calls(); }
    QStringList argsOf(int call) const { return m_fake.argsOf(call); }

private Q_SLOTS:
    // Each row pins the complete list, order included, so adding a flag or moving one in
    // `arguments` means updating the rows here.
    void argumentLists_data()
    {
        QTest::addColumn<cli::Tools>("tools");
        QTest::addColumn<bool>("variant"); // model, system prompt, MCP file, extra folder, resume
        QTest::addColumn<QStringList>("expected");
        // Shared start of the expected lists: print mode with line-wise JSON events, the format
        // that `finalResult` and `progressLine` take apart.
        const QStringList head{"-p", "--output-format", "stream-json", "--verbose"};
        QTest::newRow("no tools") << cli::Tools::none << false
                                  << head
                + QStringList{"--setting-sources", "", "--tools", "", "--no-session-persistence"};
        QTest::newRow("read only") << cli::Tools::readOnly << false << head + QStringList{"--setting-sources",
                                                                                          "",
                                                                                          "--tools",
                                                                                          "Read",
                                                                                          "Grep",
                                                                                          "Glob",
                                                                                          "--allowedTools",
                                                                                          "Read",
                                                                                          "Grep",
                                                                                          "Glob",
                                                                                          "--no-session-persistence"};
        // The only mode here with `--permission-mode`. The six tools are listed twice on purpose,
        // once behind `--tools` and once behind `--allowedTools`, and both lists must change
        // together.
        QTest::newRow("work") << cli::Tools::work << false
                              << head
                + QStringList{"--setting-sources",
                              "project",
                              "--tools",
                              "Read",
                              "Grep",
                              "Glob",
                              "Edit",
                              "Write",
                              "Bash",
                              "--allowedTools",
                              "Read",
                              "Grep",
                              "Glob",
                              "Edit",
                              "Write",
                              "Bash",
                              "--permission-mode",
                              "acceptEdits",
                              "--no-session-persistence"};
        // The only row with `variant` set. It fixes where the optional flags go and that two
        // folders give two `--add-dir` pairs. `--no-session-persistence` is absent although
        // `persist` is false, because a resumed session drops that flag.
        QTest::newRow("web with everything")
            << cli::Tools::web << true
            << head + QStringList{"--mcp-config", "/m.json",   "--setting-sources", "",
                                  "--model",      "opus",      "--system-prompt",   "Be brief",
                                  "--tools",      "WebSearch", "--allowedTools",    "WebSearch",
                                  "--add-dir",    "/p1",       "--add-dir",         "/p2",
                                  "--resume",     "abc"};
        // The `mcp__` names appear only behind `--allowedTools`, while `--tools` holds just the
        // four built-in ones. Merging the two lists would break this row.
        QTest::newRow("orchestrator") << cli::Tools::orchestrator << false
                                      << head
                + QStringList{"--setting-sources",
                              "",
                              "--tools",
                              "ListAgents",
                              "Read",
                              "Grep",
                              "Glob",
                              "--allowedTools",
                              "ListAgents",
                              "Read",
                              "Grep",
                              "Glob",
                              "mcp__brain__recall",
                              "mcp__brain__timeline",
                              "mcp__brain__projects",
                              "mcp__brain__decisions",
                              "mcp__brain__machine_health",
                              "mcp__brummholt__list_projects",
                              "mcp__brummholt__get_project",
                              "mcp__brummholt__next_candidates",
                              "--no-session-persistence"};
        // This mode gets `SendMessage` but none of the file tools; the orchestrator has it the
        // other way round, with reading tools and no `SendMessage`.
        QTest::newRow("messenger") << cli::Tools::messenger << false << head + QStringList{"--setting-sources",
                                                                                           "",
                                                                                           "--tools",
                                                                                           "ListAgents",
                                                                                           "SendMessage",
                                                                                           "--allowedTools",
                                                                                           "ListAgents",
                                                                                           "SendMessage",
                                                                                           "--no-session-persistence"};
    }

    void argumentLists()
    {
        QFETCH(cli::Tools, tools);
        QFETCH(bool, variant);
        QFETCH(QStringList, expected);
        cli::Request r = request(tools);
        if (variant) {
            r.model = "opus";
            r.systemPrompt = "Be brief";
            r.mcpConfig = "/m.json";
            r.addDirs = {"/p1", "/p2"};
            r.resume = "abc";
            // Set explicitly so the row shows that `resume` alone suppresses the no-persistence
            // flag.
            r.persist = false;
        }
        QCOMPARE(cli::arguments(r), expected);
        QVERIFY(!cli::arguments(r).join('\n').contains("Hello")); // the prompt never goes on the command line
    }

    void persistedSessionHasNoPersistenceFlag()
    {
        // The rows above leave `persist` untouched and get the flag, so this covers the opposite
        // setting with no session to resume.
        cli::Request r = request(cli::Tools::none);
        r.persist = true;
        QVERIFY(!cli::arguments(r).contains("--no-session-persistence"));
    }

    void finalResults_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text"); // "-" = absent
        QTest::addColumn<QString>("session"); // "-" = absent
        QTest::addColumn<QString>("error"); // "-" = absent
        // Events of another type and lines that are not JSON are skipped without being reported as
        // errors; all three members then stay absent.
        QTest::newRow("none") << QStringList{line(R"({"type":"assistant"})"), "not json"} << "-"
                              << "-"
                              << "-";
        QTest::newRow("answer") << QStringList{line(R"({"type":"result","result":"ok","session_id":"s1"})")} << "ok"
                                << "s1"
                                << "-";
        QTest::newRow("no result member") << QStringList{line(R"({"type":"result","is_error":false})")} << ""
                                          << "-"
                                          << "-";
        // A later result replaces an earlier one, and unreadable output after it does not discard
        // it: "first", "second", "garbage" gives "second".
        QTest::newRow("last one decides") << QStringList{line(R"({"type":"result","result":"first"})"),
                                                         line(R"({"type":"result","result":"second"})"), "garbage"}
                                          << "second"
                                          << "-"
                                          << "-";
        // An error result without a message falls back to its subtype. The text stays absent, so
        // callers can tell failure from an answer.
        QTest::newRow("error with subtype")
            << QStringList{line(R"({"type":"result","is_error":true,"subtype":"error_max_turns"})")} << "-"
            << "-"
            << "error_max_turns";
        // Last step of the fallback: with neither message nor subtype, a fixed phrase keeps the
        // error from being blank.
        QTest::newRow("error without words") << QStringList{line(R"({"type":"result","is_error":true})")} << "-"
                                             << "-"
                                             << "unknown error";
        // The `api_error` code selects the prefix, and the result string follows it as the
        // explanation. The session id is still reported although the run failed.
        QTest::newRow("usage limit") << QStringList{line(
            "{\"type\":\"result\",\"is_error\":true,\"result\":\"You've hit your limit\","
            "\"api_error\":\"usage_limit_reached\",\"session_id\":\"x\"}")}
                                     << "-"
                                     << "x"
                                     << "Subscription usage limit reached: You've hit your limit";
    }

    void finalResults()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QFETCH(QString, session);
        QFETCH(QString, error);
        const auto final = cli::finalResult(lines);
        QCOMPARE(final.text.value_or("-"), text);
        QCOMPARE(final.sessionId.value_or("-"), session);
        QCOMPARE(final.error.value_or("-"), error);
    }

    void progressLines_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("progress"); // "-" = none
        // Longer than the detail limit, to show the cut: of 150 characters 90 remain. The "Bash: "
        // prefix is not counted, so the whole progress line has 96.
        const QString longCommand(150, QLatin1Char('x'));
        // The message holds a text block "a" and then a tool call. The later block wins, so "a" is
        // not shown.
        QTest::newRow("bash command")
            << QStringLiteral(
                   R"({"type":"assistant","message":{"content":[{"type":"text","text":"a"},{"type":"tool_use","name":"Bash","input":{"command":"%1"}}]}})")
                   .arg(longCommand)
            << "Bash: " + QString(90, QLatin1Char('x'));
        QTest::newRow("nameless tool") << R"({"type":"assistant","message":{"content":[{"type":"tool_use"}]}})"
                                       << "Tool";
        // The pattern is a number, not a string, so it is left out. The usable `path` beside it is
        // not taken instead, and only the tool name remains.
        QTest::newRow("non-text detail")
            << R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"Grep","input":{"pattern":5,"path":"/x"}}]}})"
            << "Grep";
        // The raw string keeps `\n` and `\t` as JSON escapes for the parser to decode. The first
        // line with visible text is taken with its indentation, and "more" after it is dropped.
        QTest::newRow("text skips blank lines")
            << R"({"type":"assistant","message":{"content":[{"type":"text","text":"\n  \t \n  Working on it\nmore"}]}})"
            << "  Working on it";
        // Blocks are tried from the end: the text holds only white space, so the search moves back
        // to the tool call and shows its file path.
        QTest::newRow("blank text falls back to earlier block")
            << R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"Read","input":{"file_path":"/a"}},{"type":"text","text":"  \n"}]}})"
            << "Read: /a";
        // Only assistant events give progress; the same content under type "user" yields nothing.
        QTest::newRow("other event") << R"({"type":"user","message":{"content":[{"type":"text","text":"hi"}]}})"
                                     << "-";
        QTest::newRow("no content") << R"({"type":"assistant","message":{}})"
                                    << "-";
    }

    void progressLines()
    {
        QFETCH(QString, event);
        QFETCH(QString, progress);
        QCOMPARE(cli::progressLine(event).value_or("-"), progress);
    }

    void runStreamsAndRecordsLimits()
    {
        script({{"1.jsonl", test::readFile(test::fixturePath("claude/deep-analysis.jsonl"))}});
        QStringList progress;
        QStringList limitEvents;
        cli::Request analyse = request(cli::Tools::none, "Analyse this");
        // Both callbacks capture local lists by reference. That works because `run` returns only
        // when the run is over, while the lists still exist.
        analyse.limitEvents = [&](const QString& event) { limitEvents << event; };
        const auto response = cli::run(analyse, fakeClaude(), [&](const QString& text) { progress << text; });
        QVERIFY(response.text.startsWith("Here is the analysis:"));
        QVERIFY(response.text.endsWith("```")); // trimmed
        QCOMPARE(response.sessionId.value_or("-"), QStringLiteral("sess-deep-1"));
        // The exact list also fixes the order: the tool call is reported before the text that
        // follows it in the stream.
        QCOMPARE(progress, (QStringList{"Read: /project/README.md", "Reading the project facts now."}));

        const auto call = calls().value(0);
        QCOMPARE(call.value("stdin").toString(), QStringLiteral("Analyse this"));
        QCOMPARE(call.value("cwd").toString(), cli::workFolder()); // created on demand

        // The run hands its usage-limit event to the caller and writes no file of its own.
        QCOMPARE(limitEvents.size(), 1);
        const auto windows = ClaudeUsage::parseEvent(limitEvents.front());
        // `QVERIFY` leaves the test on failure, so the optional is dereferenced below only when it
        // holds a value.
        QVERIFY(windows.has_value());
        QCOMPARE(windows->size(), 2);
        QCOMPARE(windows->value("five_hour").value("used_percentage"), 42.0);
        QVERIFY(!QFile::exists(ClaudeUsage::limitsFilePath()));
    }

    void subscriptionRunWithholdsApiKeys()
    {
        script();
        // Placed in the test's own environment so the child process can inherit it. Both runs see
        // the same variable and differ only in `subscriptionOnly`.
        qputenv("ANTHROPIC_API_KEY", "sk-test");
        cli::Request r = request(cli::Tools::none);
        cli::run(r, fakeClaude());
        r.subscriptionOnly = true;
        cli::run(r, fakeClaude());
        // Cleared before the comparisons, since a failing `QCOMPARE` returns at once and would
        // leave the variable set for later tests.
        qunsetenv("ANTHROPIC_API_KEY");
        QCOMPARE(calls().value(0).value("anthropic").toArray(), QJsonArray{"ANTHROPIC_API_KEY"});
        QCOMPARE(calls().value(1).value("anthropic").toArray(), QJsonArray());
    }

    void runOutcomes_data()
    {
        QTest::addColumn<cli::Tools>("tools");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("stderr");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("outcome"); // "text:..." or the error description
        // The padding inside the JSON text shows trimming: "  fine \n" must come back as "fine".
        // The separate "\n" is the real line end of the stream.
        const QByteArray ok = R"({"type":"result","result":"  fine \n","session_id":"s"})"
                              "\n";
        // In a work run a non-zero exit status outweighs a valid result, and the trimmed error
        // output becomes the message.
        QTest::newRow("work run failing after a result")
            << cli::Tools::work << ok << QByteArray("boom on stderr\n") << 1 << "Claude Code: boom on stderr";
        // Without error output the exit status itself is the message.
        QTest::newRow("work run failing silently")
            << cli::Tools::work << ok << QByteArray() << 1 << "Claude Code: Exit 1";
        // Same result and status 1 as the rows above, but outside work mode the result counts and
        // the run succeeds.
        QTest::newRow("other run ignores the status") << cli::Tools::none << ok << QByteArray("x") << 1 << "text:fine";
        // A missing result is a failure even with status 0; the error output then explains it.
        QTest::newRow("no result, stderr")
            << cli::Tools::none << QByteArray("{}\n") << QByteArray("  broken  \n") << 0 << "Claude Code: broken";
        // Of a traceback only the last line is kept, the one naming the exception, behind a "The
        // agent crashed" prefix.
        QTest::newRow("a crash with a Python traceback")
            << cli::Tools::none << QByteArray()
            << QByteArray("Traceback (most recent call last):\n  File \"/opt/agent/run.py\", line 3, in <module>\n"
                          "    main()\nConnectionResetError: [Errno 104] Connection reset by peer\n")
            << 1 << "Claude Code: The agent crashed: ConnectionResetError: [Errno 104] Connection reset by peer";
        QTest::newRow("no result, nothing said")
            << cli::Tools::readOnly << QByteArray() << QByteArray() << 0 << "Claude Code: Exit 0";
        // The error told in the stream takes precedence over the status, so the message is not
        // "Exit 1".
        QTest::newRow("error result")
            << cli::Tools::none << test::readFile(test::fixturePath("claude/usage-limit.jsonl")) << QByteArray() << 1
            << "Claude Code: Subscription usage limit reached: You've hit your 5-hour limit · resets 3pm";
        // The last line must be parsed even when the stream ends without a line feed, otherwise
        // this answer would be lost.
        QTest::newRow("result without line feed")
            << cli::Tools::web << QByteArray(R"({"type":"result","result":"tail"})") << QByteArray() << 0
            << "text:tail";
    }

    void runOutcomes()
    {
        QFETCH(cli::Tools, tools);
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, stderr);
        QFETCH(int, exit);
        QFETCH(QString, outcome);
        script({{"1.jsonl", stream}, {"1.stderr", stderr}, {"1.exit", QByteArray::number(exit)}});
        cli::Request r = request(tools);
        r.cwd = m_fake.dir();
        // One expected string covers both paths. A returned text is prefixed with "text:", which
        // no error description here starts with, so a run that succeeds or fails unexpectedly
        // cannot match.
        try {
            QCOMPARE("text:" + cli::run(r, fakeClaude()).text, outcome);
        } catch (const cli::CLIError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), outcome);
            QCOMPARE(error.kind(), cli::CLIError::Kind::failed);
        }
    }

    void timeOut_data()
    {
        QTest::addColumn<cli::Tools>("tools");
        QTest::newRow("work") << cli::Tools::work;
        QTest::newRow("other") << cli::Tools::none;
    }

    void timeOut()
    {
        QFETCH(cli::Tools, tools);
        // The fake sleeps 20 seconds against a limit of 1. The 15-second bound below lies under
        // the sleep, so passing it proves that `run` did not simply wait for the script to end.
        script({{"1.sleep", "20"}});
        cli::Request r = request(tools);
        r.cwd = m_fake.dir();
        r.timeoutSeconds = 1;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(cliFailureOf([&] { cli::run(r, fakeClaude()); }).kind(), cli::CLIError::Kind::timeout);
        QVERIFY(timer.elapsed() < 15000);
    }

    void cancelledRunThrowsCancelled()
    {
        script({{"1.sleep", "20"}});
        std::stop_source source;
        // Requested before the run starts, so the outcome does not depend on timing. The 30-second
        // limit exceeds the 20-second sleep, so a timeout is not what ends this run.
        source.request_stop();
        QVERIFY_THROWS_EXCEPTION(Cancelled, cli::run(request(cli::Tools::none), fakeClaude(), {}, source.get_token()));
    }

    void missingToolAndOversizedArgument()
    {
        script();
        // A program that does not exist may surface as either exception type, and both are
        // accepted. A normal return or a CLIError of another kind gives false.
        const auto missing = [&](cli::Tools tools) {
            try {
                cli::run(request(tools), m_fake.dir() + "/no-claude");
            } catch (const cli::CLIError& error) {
                return error.kind() == cli::CLIError::Kind::launch;
            } catch (const LaunchError&) {
                return true;
            }
            return false;
        };
        QVERIFY(missing(cli::Tools::none));
        QVERIFY(missing(cli::Tools::work));

        cli::Request r = request(cli::Tools::none);
        // 140 * 1024 is 143,360 characters in a single argument, since the system prompt, unlike
        // the user prompt, goes on the command line.
        r.systemPrompt = QString(140 * 1024, QLatin1Char('s'));
        const auto error = cliFailureOf([&] { cli::run(r, fakeClaude()); });
        QCOMPARE(error.kind(), cli::CLIError::Kind::launch);
        QVERIFY(QString::fromUtf8(error.what()).contains("command-line limit"));
        QVERIFY(calls().isEmpty()); // refused before anything started

        // A prompt far beyond the argument limit travels on standard input.
        const QString bigPrompt(300 * 1024, QLatin1Char('p'));
        // At 307,200 characters this is over twice the refused system prompt. Comparing the full
        // echo shows that nothing was cut off on the way.
        QCOMPARE(cli::run(request(cli::Tools::none, bigPrompt), fakeClaude()).text, "echo: " + bigPrompt);
    }

    void signInProbes_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("exit");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("subscription");
        QTest::newRow("Claude account") << QByteArray(R"({"loggedIn":true,"authMethod":"claude.ai"})") << 0 << true
                                        << true;
        // Being signed in and using a subscription are separate answers: a key gives the first but
        // not the second.
        QTest::newRow("API key") << QByteArray(R"({"loggedIn":true,"authMethod":"api_key"})") << 0 << true << false;
        QTest::newRow("signed out") << QByteArray(R"({"loggedIn":false})") << 0 << false << false;
        // Output that is not JSON still counts as signed in when the status is 0, but it names no
        // sign-in method, so no subscription is assumed.
        QTest::newRow("plain text") << QByteArray("Logged in as someone") << 0 << true << false;
        // The JSON is the same as in the first row; status 1 alone turns both answers to false.
        QTest::newRow("failing status") << QByteArray(R"({"loggedIn":true,"authMethod":"claude.ai"})") << 1 << false
                                        << false;
    }

    void signInProbes()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, exit);
        QFETCH(bool, loggedIn);
        QFETCH(bool, subscription);
        script({{"auth.json", status}, {"auth.exit", QByteArray::number(exit)}});
        QCOMPARE(cli::isLoggedIn(fakeClaude()), loggedIn);
        QCOMPARE(cli::usesSubscription(fakeClaude()), subscription);
        QCOMPARE(calls().value(0).value("args").toArray(), (QJsonArray{"auth", "status"}));
        // A program that cannot be started reads as signed out instead of throwing.
        QVERIFY(!cli::isLoggedIn(m_fake.dir() + "/missing"));
    }

    void discoverFindsTheUserInstall()
    {
        const QString local = test::homeDir() + "/.local/bin/claude";
        // Compared with the path, not with "nothing found", because `discover` may return another
        // installation on the machine running the tests.
        QVERIFY(cli::discover().value_or("-") != local);
        QDir().mkpath(test::homeDir() + "/.local/bin");
        // `QFile::copy` does not overwrite an existing file, so the target must be absent here. It
        // also copies the permissions, which keeps the fake executable.
        QVERIFY(QFile::copy(fakeClaude(), local));
        QCOMPARE(cli::discover().value_or("-"), local);
        // Takes away the execute permission while the file stays in place: existing is not enough
        // for `discover` to choose it.
        QFile::setPermissions(local, QFileDevice::ReadOwner);
        QVERIFY(cli::discover().value_or("-") != local);
        // Removes the copy so that later lookups in the same home folder do not find it.
        QFile::remove(local);
    }

    void errorTexts()
    {
        // `what()` returns UTF-8 bytes, so the texts are decoded before comparing; the dash in the
        // sign-in message depends on that.
        QCOMPARE(QString::fromUtf8(cli::CLIError::launch("no such file").what()),
                 QStringLiteral("Claude Code could not start: no such file"));
        QCOMPARE(QString::fromUtf8(cli::CLIError::timeout().what()),
                 QStringLiteral("Claude Code did not answer in time."));
        QCOMPARE(QString::fromUtf8(cli::CLIError::notLoggedIn().what()),
                 QStringLiteral("Claude Code is not signed in — run `claude` once in Terminal and sign in."));
        QVERIFY(QString::fromUtf8(cli::CLIError::notFound().what()).startsWith("Claude Code not found — install it ("));
    }
};

// The class uses `Q_OBJECT` inside a source file, so the generated `.moc` has to be included after
// its definition.
TAVRIN_TEST(ClaudeCodeCLITest)
#include "ClaudeCodeCLITest.moc"
