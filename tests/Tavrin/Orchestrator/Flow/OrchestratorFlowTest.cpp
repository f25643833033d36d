#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The CLAUDE.md files of the orchestrator folders below the support folder.
QStringList orchestratorInstructions()
{
    QStringList found;
    QDirIterator files(test::homeDir() + u"/.local/share/Wibbelt"_qs, {u"CLAUDE.md"_qs}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

} // namespace

class OrchestratorFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;
    QProcess m_session; // the process behind the running session's file

    // Starts the process behind a running session "atlas refactor" and writes its session file;
    // the sessions folder.
    QString runSession()
    {
        m_session.start(u"/bin/sleep"_qs, {u"300"_qs});
        if (!m_session.waitForStarted())
            return {};
        const QString sessions = test::homeDir() + u"/agent-sessions"_qs;
        const QJsonObject session{{"pid", m_session.processId()},
                                  {"sessionId", "atlas-1"},
                                  {"name", "atlas refactor"},
                                  {"cwd", "/w/atlas"},
                                  {"status", "busy"},
                                  {"messagingSocketPath", "/run/atlas.sock"}};
        test::writeFile(sessions + u"/atlas-1.json"_qs, QJsonDocument(session).toJson());
        return sessions;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup()
    {
        m_flow->reset();
        m_session.kill();
        m_session.waitForFinished();
    }

    // A running session is read into the question's context, the orchestrator folder is made,
    // the question goes to Claude Code (the fake) in that folder and its answer shows on the page.
    void aQuestionAboutTheRunningSessionsIsAnswered()
    {
        RunningApp::Options options;
        options.environment.insert(u"BRUMMHOLT_SESSIONS_DIR"_qs, runSession());
        RunningApp& app = m_flow->prepare(options);
        const QString answer = u"**atlas refactor** arbeitet; nichts wartet auf dich."_qs;
        test::writeFile(app.claudeScript() + u"/default.jsonl"_qs, test::claudeResultLine(answer, u"orch-1"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));

        const NavigationResult opened = app.navigate(
            u"main"_qs, {{u"list"_qs, u"sessions"_qs}, {u"select"_qs, u"orchestrator"_qs}});
        QVERIFY2(opened.success, qPrintable(opened.message));
        const auto suggestion = app.waitForNode(test::labelled(u"button"_qs, u"What needs me right now?"_qs));
        QVERIFY(suggestion);
        QVERIFY(app.click(*suggestion));

        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"New Conversation"_qs)));
        // The question reached Claude Code in the orchestrator folder, with the running session.
        QJsonObject question;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QByteArray& line : test::readFile(app.claudeScript() + u"/calls.jsonl"_qs).split('\n'))
                    if (line.contains("What needs me right now?"))
                        question = QJsonDocument::fromJson(line).object();
                return !question.isEmpty();
            }(),
            20000);
        // The folder is made whole before the question is sent: the page's button shows before.
        const QStringList instructions = orchestratorInstructions();
        QCOMPARE(instructions.size(), 1);
        QVERIFY(QFile::exists(QFileInfo(instructions.front()).absolutePath() + u"/.claude/settings.json"_qs));
        QCOMPARE(question.value(u"cwd"_qs).toString(), QFileInfo(instructions.front()).absolutePath());
        QVERIFY(question.value(u"stdin"_qs)
                    .toString()
                    .contains(u"Sessions on this computer right now (1):\n- atlas refactor · busy · /w/atlas"_qs));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).contains(u"nichts wartet auf dich"_qs);
        }));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()) == u"1 sessions on this computer"_qs;
        }));
        if (const QString failed = m_flow->picturesAtBothSizes(u"orchestrator-flow-answered"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
        // The sessions list beside the page shows the running session, and the question did not
        // take its place.
        QVERIFY(app.waitForState(u"sessions.list"_qs, test::valueIs(u"atlas refactor:busy"_qs)));
        QTRY_VERIFY2_WITH_TIMEOUT(test::listRows(app).contains(u"atlas refactor"_qs),
                                  qPrintable(test::listRows(app).join(u',')), 10000);
        QVERIFY(test::listRows(app).contains(u"Ask the Orchestrator"_qs));

        // The bridge asks too: the answer's length comes back, the turn joins the page.
        const ActionResult asked = app.action(u"orchestratorAsk"_qs, {{u"q"_qs, u"Which sessions can I close?"_qs}});
        QVERIFY2(asked.success, qPrintable(asked.message));
        QCOMPARE(asked.message, QString::number(answer.size()) + u" chars"_qs);
        QVERIFY(app.waitForState(u"orchestrator.turns"_qs, test::valueIs(u"2"_qs)));
        QCOMPARE(app.lastState(u"orchestrator.failed"_qs), u"no"_qs);
        QCOMPARE(app.lastState(u"orchestrator.running"_qs), u"no"_qs);
        // The bridge writes the folder on its own too, and names it.
        const ActionResult prepared = app.action(u"orchestratorPrepare"_qs, {});
        QVERIFY2(prepared.success, qPrintable(prepared.message));
        QCOMPARE(prepared.message, QFileInfo(instructions.front()).absolutePath());
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()) == u"Which sessions can I close?"_qs;
        }));
    }

    // On the session's page the user types a message and presses Send: the messenger carries
    // it word for word to the session's socket and the page says it was sent.
    void aMessageTypedOnTheSessionPageIsSent()
    {
        RunningApp::Options options;
        options.environment.insert(u"BRUMMHOLT_SESSIONS_DIR"_qs, runSession());
        RunningApp& app = m_flow->prepare(options);
        const QString words = u"Please rebase on main and run the suite"_qs;
        test::writeFile(app.claudeScript() + u"/default.jsonl"_qs,
                        test::claudeSendMessageLine(u"uds:/run/atlas.sock"_qs, words)
                            + test::claudeResultLine(u"sent"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));

        const NavigationResult opened = app.navigate(u"main"_qs,
                                                     {{u"list"_qs, u"sessions"_qs}, {u"select"_qs, u"ses:atlas-1"_qs}});
        QVERIFY2(opened.success, qPrintable(opened.message));
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Send a message"_qs)));
        const auto field = app.waitForNode(test::labelled(u"field"_qs, u"Your words, sent as they are"_qs));
        QVERIFY2(field, "no message field");
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"20"_qs, words}));
        QVERIFY(app.waitForNode(test::labelled(u"field"_qs, words)));
        const auto send = app.waitForNode(test::labelled(u"button"_qs, u"Send"_qs));
        QVERIFY(send && send->enabled);
        QVERIFY(app.click(*send));

        const auto sent = app.waitForNode([&words](const UITopologyNode& node) {
            const QString label = node.label.value_or(QString());
            return label.startsWith(u"Sent "_qs) && label.endsWith(u": “"_qs + words + u"”"_qs);
        });
        QVERIFY2(sent, "the page does not say the message was sent");
        QVERIFY(app.waitForNode(test::labelled(u"field"_qs, u"Your words, sent as they are"_qs))); // emptied
        const QByteArray calls = test::readFile(app.claudeScript() + u"/calls.jsonl"_qs);
        QVERIFY(calls.contains("uds:/run/atlas.sock"));
        QVERIFY(calls.contains(QString(u"<<<"_qs + words + u">>>"_qs).toUtf8()));
        if (const QString failed = m_flow->picturesAtBothSizes(u"orchestrator-flow-session-sent"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
    }

    // A message counts as sent only when the messenger's call carried it unchanged.
    void aMessageToTheSessionIsSentWordForWord_data()
    {
        QTest::addColumn<QString>("carried"); // empty: the output shows no SendMessage call
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("state");
        QTest::newRow("unchanged") << u"Please tell me your status in one sentence."_qs << true << u"sent"_qs;
        QTest::newRow("not shown") << QString() << false << u"relayed"_qs;
        QTest::newRow("reworded") << u"Status?"_qs << false
                                  << u"failed(\"The messenger changed the message: “Status?”\")"_qs;
    }
    void aMessageToTheSessionIsSentWordForWord()
    {
        QFETCH(QString, carried);
        QFETCH(bool, success);
        QFETCH(QString, state);
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.environment.insert(u"BRUMMHOLT_SESSIONS_DIR"_qs, runSession());
        RunningApp& app = m_flow->prepare(options);
        const QByteArray stream = carried.isEmpty() ? QByteArray()
                                                    : test::claudeSendMessageLine(u"uds:/run/atlas.sock"_qs, carried);
        test::writeFile(app.claudeScript() + u"/default.jsonl"_qs, stream + test::claudeResultLine(u"sent"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));

        const ActionResult sent = app.action(
            u"sessionSend"_qs,
            {{u"to"_qs, u"atlas refactor"_qs}, {u"text"_qs, u"Please tell me your status in one sentence."_qs}});
        QCOMPARE(sent.message, state);
        QCOMPARE(sent.success, success);
        QVERIFY(test::readFile(app.claudeScript() + u"/calls.jsonl"_qs).contains("uds:/run/atlas.sock"));
    }
};

TAVRIN_TEST(OrchestratorFlowTest)
#include "OrchestratorFlowTest.moc"
