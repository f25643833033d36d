/*
 * Runs the whole application against a fake Claude Code and follows one question about running
 * sessions from a click to the shown answer. Session file, environment and scripted answer are
 * prepared before the start; then the test navigates, clicks a suggestion and checks the folder
 * made on disk, the call the fake recorded and the labels on the page. The application fixture is
 * built once, while cleanup() resets it and ends the helper process after each test.
 */
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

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
        // Waiting after the kill lets the process be gone before the QProcess is used again or
        // destroyed.
        m_session.waitForFinished();
    }

    // A running session is read into the question's context, the orchestrator folder is made,
    // the question goes to Claude Code (the fake) in that folder and its answer shows on the page.
    void aQuestionAboutTheRunningSessionsIsAnswered()
    {
        // A real process gives the session file the id of something that is running.
        m_session.start(u"/bin/sleep"_qs, {u"300"_qs});
        // The process id is 0 until the start has succeeded.
        QVERIFY(m_session.waitForStarted());
        const QString sessions = test::homeDir() + u"/agent-sessions"_qs;
        const QJsonObject session{{"pid", m_session.processId()},
                                  {"sessionId", "atlas-1"},
                                  {"name", "atlas refactor"},
                                  {"cwd", "/w/atlas"},
                                  {"status", "busy"},
                                  {"messagingSocketPath", "/run/atlas.sock"}};
        test::writeFile(sessions + u"/atlas-1.json"_qs, QJsonDocument(session).toJson());

        RunningApp::Options options;
        options.environment.insert(u"BRUMMHOLT_SESSIONS_DIR"_qs, sessions);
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

        // This button stands for a begun conversation; the empty page does not show it.
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"New Conversation"_qs)));
        const QStringList instructions = orchestratorInstructions();
        // One folder exactly; this also makes front() below valid.
        QCOMPARE(instructions.size(), 1);
        QVERIFY(QFile::exists(QFileInfo(instructions.front()).absolutePath() + u"/.claude/settings.json"_qs));
        // The question reached Claude Code in the orchestrator folder, with the running session.
        QJsonObject question;
        // Polled, because the call is logged by another process. A half written line parses to an
        // empty object and so leads to another try; when several lines match, the last one counts.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QByteArray& line : test::readFile(app.claudeScript() + u"/calls.jsonl"_qs).split('\n'))
                    if (line.contains("What needs me right now?"))
                        question = QJsonDocument::fromJson(line).object();
                return !question.isEmpty();
            }(),
            20000);
        QCOMPARE(question.value(u"cwd"_qs).toString(), QFileInfo(instructions.front()).absolutePath());
        // The (1) is the number of sessions, and the line gives name, status and folder in that
        // order, as written in the session file above.
        QVERIFY(question.value(u"stdin"_qs)
                    .toString()
                    .contains(u"Sessions on this computer right now (1):\n- atlas refactor · busy · /w/atlas"_qs));
        // Only the plain tail of the answer is looked for, since the bold name at its start may be
        // shown without its asterisks.
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).contains(u"nichts wartet auf dich"_qs);
        }));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()) == u"1 sessions on this computer"_qs;
        }));
        QVERIFY(!m_flow->screenshot(u"orchestrator-flow-answered"_qs).isNull());
    }
};

TAVRIN_TEST(OrchestratorFlowTest)
#include "OrchestratorFlowTest.moc"
