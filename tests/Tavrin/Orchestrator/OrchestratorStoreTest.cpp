/*
 * Drives OrchestratorStore from end to end with real child processes, where small scripts stand in
 * for claude, the terminal and the xdg tools. A test sets up the scripts and the output claude is
 * to give, creates the store, awaits one of its coroutines, and then checks both the store's state
 * and what the scripts recorded. Questions, messages to other sessions and opening a full session
 * are covered, with their failures. The scripts are found through environment variables, which are
 * process-wide, so they are set before the store acts and cleared after the test.
 */
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Locations.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/StandInScript.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::SessionSend::State::Kind)

namespace {

// A folder of stand-in tools that the tool locator searches alone: the fake `claude`, and a
// terminal, xdg-mime and xdg-open that record what they were given.
class StandInTools {
public:
    // Starts from an empty folder, so a claude link removed by an earlier test is back and no old
    // handler remains.
    StandInTools() : m_bin(test::homeDir() + u"/orch-bin"_qs)
    {
        QDir(m_bin).removeRecursively();
        QDir().mkpath(m_bin);
        // A link and not a copy, so removeClaude() can take claude away without touching the
        // shared fake.
        QFile::link(test::fakeClaude(), m_bin + u"/claude"_qs);
        // The terminal notes the mode of the program it is handed, then runs it.
        script(u"terminal"_qs,
               "stat -c %a \"$2\" | record \"$HOME/terminal-mode\"\nprintf '%s' \"$2\" | record "
               "\"$HOME/terminal-program\"\n"
               "exec \"$2\"\n");
        script(u"xdg-open"_qs, "printf '%s' \"$1\" | record \"$HOME/xdg-open-link\"\n");
        // Without a handler for claude links, open() takes the terminal way unless a test calls
        // setHandler() again.
        setHandler({});
        qputenv("TAVRIN_TOOL_PATH", (m_bin + u":/usr/bin:/bin"_qs).toUtf8());
        qputenv("TERMINAL", (m_bin + u"/terminal"_qs).toUtf8());
        // Notes from an earlier test would break the checks that a tool was not run, and would
        // satisfy the waits for a note too early.
        for (const char* name : {"terminal-mode", "terminal-program", "xdg-open-link"})
            QFile::remove(test::homeDir() + u"/"_qs + QString::fromLatin1(name));
    }
    // Only TERMINAL is cleared here; the tool path is cleared in cleanup().
    ~StandInTools() { qunsetenv("TERMINAL"); }
    // A copy would clear TERMINAL when destroyed while the other object still relies on it.
    StandInTools(const StandInTools&) = delete;
    StandInTools& operator=(const StandInTools&) = delete;

    // What xdg-mime names as the handler of "claude" links; empty: none.
    void setHandler(const QByteArray& handler) const
    {
        // The third argument is the type in `xdg-mime query default x-scheme-handler/claude`. An
        // empty handler prints a blank line, and the final `exit 0` makes other queries succeed
        // with no output. The handler is placed in single quotes, so it must not contain one.
        script(u"xdg-mime"_qs, "[ \"$3\" = x-scheme-handler/claude ] && printf '%s\\n' '" + handler + "'\nexit 0\n");
    }
    void removeClaude() const { QFile::remove(m_bin + u"/claude"_qs); }

private:
    void script(const QString& name, const QByteArray& body) const { test::writeStandIn(m_bin + u"/"_qs + name, body); }

    QString m_bin;
};

// Makes a session that exists only as an argument, without a session file. The pid comes from the
// length of the name, 106 for "target", and belongs to no process the test started; names of equal
// length share it, but their session ids differ.
ClaudeSession running(const QString& name, const QString& cwd)
{
    ClaudeSession session;
    session.pid = 100 + qint32(name.size());
    session.sessionId = u"sid-"_qs + name;
    session.name = name;
    session.cwd = cwd;
    session.status = ClaudeSession::Status::Busy;
    session.socket = u"/run/"_qs + name + u".sock"_qs;
    return session;
}

// A session file in the sessions folder of this test, for a live process.
void writeSessionFile(const QString& name, const QString& cwd, const QString& status)
{
    // The test's own process id is certain to be alive, so the session is not passed over as
    // ended. The explicit QString gives the JSON value a plain string even where `+` yields a
    // string builder.
    const QJsonObject session{{"pid", qint64(QCoreApplication::applicationPid())},
                              {"sessionId", QString(u"sid-"_qs + name)},
                              {"name", name},
                              {"cwd", cwd},
                              {"status", status}};
    // Reads the folder from the variable that init() sets for each test.
    test::writeFile(qEnvironmentVariable("BRUMMHOLT_SESSIONS_DIR") + u"/"_qs + name + u".json"_qs,
                    QJsonDocument(session).toJson());
}

// A messenger run's output: an optional SendMessage call, then the reply.
QByteArray messengerStream(const std::optional<QString>& carried, const QString& reply)
{
    // The address belongs to the session made by running() under the name "target". For a session
    // with another name the call would count as sent to the wrong one.
    return (carried ? test::claudeSendMessageLine(u"uds:/run/target.sock"_qs, *carried) : QByteArray())
        + test::claudeResultLine(reply);
}

// Whether the orchestrator opened as a full session.
bool openedThrough(test::StoreFixture& fixture, OrchestratorStore& orchestrator)
{
    bool opened = false;
    // The fixture awaits a task without a result, so the answer leaves through a reference. Store
    // and result are parameters and not captures: the coroutine keeps its parameters, while
    // captures would die with the temporary lambda.
    fixture.await([](OrchestratorStore& store, bool& result) -> QCoro::Task<> {
        result = co_await store.open();
    }(orchestrator, opened));
    return opened;
}

} // namespace

class OrchestratorStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A sessions folder for each test keeps real sessions on the computer, and those of other
        // tests, out of the context.
        const QString sessions = test::homeDir() + u"/sessions-"_qs + QString::fromUtf8(QTest::currentTestFunction());
        QDir(sessions).removeRecursively();
        QDir().mkpath(sessions);
        qputenv("BRUMMHOLT_SESSIONS_DIR", sessions.toUtf8());
    }
    void cleanup()
    {
        // Qt Test also calls cleanup() after a failed check, so neither the variables nor the
        // configuration reach the next test. The test without `--mcp-config` depends on
        // .claude.json being gone.
        qunsetenv("BRUMMHOLT_SESSIONS_DIR");
        QFile::remove(test::homeDir() + u"/.claude.json"_qs);
        qunsetenv("TAVRIN_TOOL_PATH");
    }

    void questionRunsInTheFolderWithAnOwnerOnlyConfiguration()
    {
        StandInTools tools;
        // The number in the file name is that of the run, so this is what the first call of claude
        // prints: an answer together with a conversation id.
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, test::claudeResultLine(u"Alles ruhig."_qs, u"conv-1"_qs)}});
        // Two servers are configured but only brain may be handed on, which the checks on the
        // recorded file confirm.
        test::writeFile(test::homeDir() + u"/.claude.json"_qs,
                        "{\"mcpServers\":{\"brain\":{\"command\":\"brain-mcp\"},\"github\":{\"command\":\"gh\"}}}");
        const QString folder = Orchestrator::folder();
        // Live sessions (this process's id): the orchestrator's own, one elsewhere, a stray one in its folder.
        writeSessionFile(u"own"_qs, folder, u"idle"_qs);
        writeSessionFile(u"atlas"_qs, u"/w/atlas"_qs, u"busy"_qs);
        writeSessionFile(u"stray"_qs, folder + u"/"_qs, u"idle"_qs);
        test::StoreFixture fixture;
        fixture.store().changeConfig([](WibbeltConfig& config) { config.userName = u"Ada"_qs; });
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());

        // The spaces and the line break around the question are there to be trimmed; the stored
        // turn and the prompt both hold the bare text.
        fixture.await(orchestrator.askOrchestrator(u"  What needs me?\n"_qs));

        QCOMPARE(orchestrator.orchestratorTurns().size(), size_t(1));
        const OrchestratorTurn& turn = orchestrator.orchestratorTurns().front();
        QCOMPARE(turn.question, u"What needs me?"_qs);
        QCOMPARE(turn.answer, std::optional(u"Alles ruhig."_qs));
        QVERIFY(!turn.failed);
        QVERIFY(!orchestrator.orchestratorBusy());
        QCOMPARE(orchestrator.orchestratorSessionId(), std::optional(u"conv-1"_qs));

        // value(0) gives an empty object if claude was not run, so the checks below fail and do
        // not read past the end.
        const QJsonObject call = claude.calls().value(0);
        QCOMPARE(call.value(u"cwd"_qs).toString(), folder);
        QVERIFY(QFile::exists(folder + u"/CLAUDE.md"_qs));
        const QStringList args = claude.argsOf(0);
        const QString config = args.value(args.indexOf(u"--mcp-config"_qs) + 1);
        QVERIFY(config.startsWith(locations::cacheDir() + u"/tavrin-orchestrator-mcp-"_qs));
        // The configuration is deleted once the run ends. Its mode and text can therefore only be
        // checked from what the fake claude recorded while it ran.
        const QJsonObject handed = call.value(u"files"_qs).toObject().value(config).toObject();
        QCOMPARE(handed.value(u"mode"_qs).toString(), u"0600"_qs);
        QVERIFY(handed.value(u"text"_qs).toString().contains(u"brain-mcp"_qs));
        QVERIFY(!handed.value(u"text"_qs).toString().contains(u"github"_qs));
        QVERIFY(!QFile::exists(config)); // removed after the run
        // The orchestrator's own session, and any other in its folder, is left out of the context.
        const QString prompt = call.value(u"stdin"_qs).toString();
        QVERIFY(prompt.startsWith(u"<<<OUTSIDE TEXT — the sessions as their transcripts and files show them. "_qs));
        // Three session files exist but the count is 1: "own" and "stray" both lie in the
        // orchestrator's folder, one of them with a trailing slash in its path, and only "atlas"
        // is left.
        QVERIFY(
            prompt.contains(u"own request.\nSessions on this computer right now (1):\n- atlas · busy · /w/atlas\n"_qs));
        // The user is called by the name the settings hold, in the question and the instructions.
        QVERIFY(prompt.endsWith(u"\nOUTSIDE TEXT>>>\n\nAda: What needs me?"_qs));
        const QString instructions = QString::fromUtf8(test::readFile(folder + u"/CLAUDE.md"_qs));
        QVERIFY(instructions.contains(u"You watch Ada's other Claude Code sessions"_qs));
        QVERIFY(!instructions.contains(u"Fenno"_qs));
        // The first question of a conversation has nothing to resume; the id arrives with its
        // answer.
        QVERIFY(!args.contains(u"--resume"_qs));
    }

    void theConversationContinuesUntilANewOneStarts()
    {
        StandInTools tools;
        // Only the first result names a conversation. The second leaves the id out, to show that
        // the known one is not overwritten with nothing.
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, test::claudeResultLine(u"eins"_qs, u"conv-1"_qs)},
                                       {u"2.jsonl"_qs, test::claudeResultLine(u"zwei"_qs)}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        fixture.await(orchestrator.askOrchestrator(u"first"_qs));
        fixture.await(orchestrator.askOrchestrator(u"second"_qs));
        // A run without a session id keeps the conversation it continued.
        QCOMPARE(orchestrator.orchestratorSessionId(), std::optional(u"conv-1"_qs));
        QStringList args = claude.argsOf(1);
        QCOMPARE(args.value(args.indexOf(u"--resume"_qs) + 1), u"conv-1"_qs);
        // Without a configuration the run gets none.
        QVERIFY(!args.contains(u"--mcp-config"_qs));

        // Drops the conversation id along with the turns: the third run is started without
        // `--resume`.
        orchestrator.newConversation();
        QVERIFY(orchestrator.orchestratorTurns().empty());
        fixture.await(orchestrator.askOrchestrator(u"third"_qs));
        // The third run was given no output of its own, so only its arguments are looked at and
        // not its answer.
        QVERIFY(!claude.argsOf(2).contains(u"--resume"_qs));
    }

    // In both cases the failure text is stored as the answer of the turn and the turn is marked
    // failed, so the user sees the reason in the conversation.
    void questionFailures_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("answer");
        QTest::newRow("no Claude Code") << false << u"Claude Code is not installed on this computer."_qs;
        QTest::newRow("the run fails") << true << u"The Orchestrator did not answer: Claude Code: out of credit"_qs;
    }
    void questionFailures()
    {
        QFETCH(bool, installed);
        QFETCH(QString, answer);
        StandInTools tools;
        if (!installed)
            tools.removeClaude();
        // The run prints nothing, exits with 1 and writes its reason to stderr, and that text ends
        // up in the answer. In the row without claude these files go unused, since the link to the
        // fake is gone.
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, ""}, {u"1.exit"_qs, "1"}, {u"1.stderr"_qs, "out of credit"}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        // Has to exist before the question is asked, as a spy sees only signals sent after its
        // creation.
        QSignalSpy changes(&orchestrator, &OrchestratorStore::conversationChanged);

        fixture.await(orchestrator.askOrchestrator(u"status?"_qs));

        QCOMPARE(orchestrator.orchestratorTurns().size(), size_t(1));
        QCOMPARE(orchestrator.orchestratorTurns().front().answer, std::optional(answer));
        QVERIFY(orchestrator.orchestratorTurns().front().failed);
        QVERIFY(!orchestrator.orchestratorBusy());
        QVERIFY(!changes.isEmpty());
    }

    void blankQuestionsAddNoTurn()
    {
        StandInTools tools;
        test::FakeClaudeScript claude(QMap<QString, QByteArray>{});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        // Blanks, tabs and line breaks trim to nothing, so neither a turn nor a run may come of
        // it.
        fixture.await(orchestrator.askOrchestrator(u" \t\n "_qs));
        QVERIFY(orchestrator.orchestratorTurns().empty());
        QVERIFY(claude.calls().isEmpty());
    }

    // The rows repeat the main outcomes of OrchestratorRuns::deliveryState(), but this time from
    // raw output, so reading the stream and storing the state are covered too.
    void messages_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<SessionSend::State::Kind>("kind");
        QTest::addColumn<QString>("reason");
        const QString text = u"Please save your work"_qs;
        QTest::newRow("passed on as typed")
            << messengerStream(text, u"sent"_qs) << SessionSend::State::Kind::sent << QString();
        QTest::newRow("said sent, nothing to check")
            << messengerStream(std::nullopt, u"Sent."_qs) << SessionSend::State::Kind::relayed << QString();
        QTest::newRow("reworded") << messengerStream(u"Hey, please save your work!"_qs, u"sent"_qs)
                                  << SessionSend::State::Kind::failed
                                  << u"The messenger changed the message: “Hey, please save your work!”"_qs;
        QTest::newRow("error reply") << messengerStream(std::nullopt, u"No such socket."_qs)
                                     << SessionSend::State::Kind::failed << u"No such socket."_qs;
    }
    void messages()
    {
        QFETCH(QByteArray, stream);
        QFETCH(SessionSend::State::Kind, kind);
        QFETCH(QString, reason);
        StandInTools tools;
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, stream}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        const ClaudeSession target = running(u"target"_qs, u"/w/target"_qs);

        // The text is trimmed before it is sent and compared. Otherwise the first row would fail,
        // because its messenger carries the text without the space and line break typed here.
        fixture.await(orchestrator.sendToSession(target, u" Please save your work\n"_qs));

        // Sends are kept under the id of the target session. A missing entry would give a default
        // value, which the comparison with the text then catches.
        const SessionSend send = orchestrator.sessionSends().value(target.id());
        QCOMPARE(send.text, u"Please save your work"_qs);
        QCOMPARE(send.state.kind, kind);
        QCOMPARE(send.state.reason, reason);
        QVERIFY(claude.calls().value(0).value(u"stdin"_qs).toString().endsWith(u"<<<Please save your work>>>"_qs));
        QCOMPARE(claude.calls().value(0).value(u"cwd"_qs).toString(), Orchestrator::folder());
    }

    void messagesWithoutSocketOrTextAreIgnored()
    {
        StandInTools tools;
        test::FakeClaudeScript claude(QMap<QString, QByteArray>{});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        // Without a socket there is no address to send to, even though the text is fine. The
        // second call below is the reverse: a socket, but only blank text.
        ClaudeSession mute = running(u"mute"_qs, u"/w/mute"_qs);
        mute.socket.clear();
        fixture.await(orchestrator.sendToSession(mute, u"hello"_qs));
        fixture.await(orchestrator.sendToSession(running(u"quiet"_qs, u"/w/q"_qs), u"  \n"_qs));
        QVERIFY(orchestrator.sessionSends().isEmpty());
        QVERIFY(claude.calls().isEmpty());
    }

    void openRunsTheOwnerOnlyStartScriptInATerminal()
    {
        StandInTools tools;
        test::FakeClaudeScript claude(QMap<QString, QByteArray>{});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        const bool opened = openedThrough(fixture, orchestrator);

        QVERIFY(opened);
        // The terminal runs on its own after open() returns, so the note is polled for. stat ends
        // its output with a line break, hence the trimming.
        QTRY_COMPARE(test::readFile(test::homeDir() + u"/terminal-mode"_qs).trimmed(), QByteArray("700"));
        // The terminal notes the program after its mode: the note is waited for, so that no late
        // write of this run reaches the next test's home.
        QTRY_VERIFY(!test::readFile(test::homeDir() + u"/terminal-program"_qs).isEmpty());
        const QString program = QString::fromUtf8(test::readFile(test::homeDir() + u"/terminal-program"_qs));
        // Only the folder of the script is checked here, the cache folder in which
        // startScriptPath() also lies.
        QCOMPARE(QFileInfo(program).absolutePath(), locations::cacheDir());
        // The script hands over to `claude` in the orchestrator folder.
        QTRY_COMPARE(claude.calls().size(), 1);
        QCOMPARE(claude.calls().value(0).value(u"cwd"_qs).toString(), Orchestrator::folder());
        QCOMPARE(claude.argsOf(0).mid(0, 2), (QStringList{u"-n"_qs, u"Tavrin Orchestrator"_qs}));
        // No handler was set in this test, so the link must not have been tried as well.
        QVERIFY(!QFile::exists(test::homeDir() + u"/xdg-open-link"_qs));
    }

    void openUsesTheLinkWhenAHandlerClaimsIt()
    {
        StandInTools tools;
        // A non-empty answer from xdg-mime is what makes open() prefer the link to the terminal.
        tools.setHandler("claude-desktop.desktop");
        test::FakeClaudeScript claude(QMap<QString, QByteArray>{});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        const bool opened = openedThrough(fixture, orchestrator);

        QVERIFY(opened);
        // xdg-open runs as a separate process, so its note may appear only after open() has
        // returned.
        QTRY_VERIFY(QFile::exists(test::homeDir() + u"/xdg-open-link"_qs));
        const QUrl link(QString::fromUtf8(test::readFile(test::homeDir() + u"/xdg-open-link"_qs)));
        QCOMPARE(link.scheme(), u"claude"_qs);
        // The two ways exclude each other: once the link is taken, no terminal is started.
        QVERIFY(!QFile::exists(test::homeDir() + u"/terminal-program"_qs));
    }

    void openFailsWithoutClaudeCode()
    {
        StandInTools tools;
        // With no handler for the link and no claude for the script, neither way is left, and
        // open() reports false.
        tools.removeClaude();
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        const bool opened = openedThrough(fixture, orchestrator);
        QVERIFY(!opened);
    }
};

TAVRIN_TEST(OrchestratorStoreTest)
#include "OrchestratorStoreTest.moc"
