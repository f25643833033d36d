/*
 * Runs an ACPBridge against a scripted agent started as a real process, and checks the answers,
 * the files kept in the cache folder and the messages the agent logged. The agent is steered by
 * FAKE_ACP_ variables that name answer files and by "@fake" lines in a prompt. The variables must
 * be set before the bridge's first request, as that request starts the agent and a process takes
 * its environment at its start. The log, emptied before each test, then tells what was sent and
 * how many agents were started.
 */
#include "AgentFixtures.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/ACPError.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/Cancelled.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/FutureReady.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>

#include <future>
#include <mutex>
#include <optional>

using namespace tavrin;

namespace {

QString fakeAgent()
{
    return test::fixturePath("bin/acp/fake-acp-agent");
}

// The JSON sits between chatter and a code fence, and its number and its flag are strings. The
// analysis has to dig it out and convert loosely: "81" must become 81 and "true" must set isNext.
const QByteArray reportAnswer =
    "Sure!\n```json\n{\"overall_gem_score\": \"81\", \"vision\": \"Back on track\", "
    "\"roadmap\": [{\"t\": \"Ship\", \"d\": \"now\", \"tag\": \"v1\", \"next\": \"true\"}]}\n```";

// On Unix, QFile::permissions also reports what the current user may do, in bits of its own.
// Masking with these nine leaves the owner, group and other bits, so a comparison with owner read
// and write is exact.
const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

class ACPBridgeTest : public QObject {
    Q_OBJECT

    QString m_log;

    QString answerFile(const QString& name, const QByteArray& content)
    {
        const QString path = test::homeDir() + "/answers/" + name;
        test::writeFile(path, content);
        return path;
    }

    QList<QJsonObject> prompts() const
    {
        QList<QJsonObject> list;
        for (const QByteArray& line : test::readFile(m_log).split('\n'))
            if (!line.isEmpty()) {
                const QJsonObject message = QJsonDocument::fromJson(line).object();
                if (message.value("method").toString() == "session/prompt")
                    list << message;
            }
        return list;
    }

    static QString promptText(const QJsonObject& message)
    {
        return message.value("params").toObject().value("prompt").toArray().at(0).toObject().value("text").toString();
    }

    // A started agent is greeted with one initialize request, so counting the quoted method name
    // in the log counts processes.
    int agentStarts() const { return test::readFile(m_log).count("\"initialize\""); }

    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    // The environment belongs to the whole test program, so an answer file set by one test would
    // steer the agent of the next.
    void init()
    {
        m_log = test::homeDir() + "/acp-bridge-log.jsonl";
        QFile::remove(m_log);
        qputenv("FAKE_ACP_LOG", m_log.toUtf8());
        for (const char* name : {"FAKE_ACP_ANSWER", "FAKE_ACP_RETRY_ANSWER", "FAKE_ACP_FOLLOWUP_ANSWER"})
            qunsetenv(name);
    }

    void deepAnalysisOfAProject()
    {
        const QString project = test::makeAgentProject("acp-revival");
        qputenv("FAKE_ACP_ANSWER", answerFile("report.txt", reportAnswer).toUtf8());
        ACPBridge bridge(fakeAgent(), {"acp"}, "m1");
        QStringList progress;
        std::mutex progressMutex;
        bridge.setProgressHandler([&](const QString& line) {
            std::lock_guard lock(progressMutex);
            progress << line;
        });
        const ReEntryReport report = bridge.analyze(AnalysisInput::fromRecord(test::agentProjectRecord(project)), "m1",
                                                    true, {});
        QCOMPARE(report.overallGemScore.value_or(-1), 81);
        QCOMPARE(report.vision.value_or(""), QStringLiteral("Back on track"));
        QVERIFY(report.roadmap && report.roadmap->front().isNext);

        QCOMPARE(prompts().size(), 1);
        const QString prompt = promptText(prompts()[0]);
        QVERIFY(prompt.contains("\n\nProject context (use ONLY this data, answer right away with the JSON):\n"));
        QVERIFY(prompt.contains("A tool that brings old projects back to life."));
        std::lock_guard lock(progressMutex);
        QVERIFY(progress.contains("Werkzeug: Reading files"));
        QVERIFY(progress.contains("Plant…"));
    }

    // The first answer is valid JSON but holds no report, so the bridge asks again; the second is
    // prose, and the analysis gives up with UnreadableAnswer. Both must stay on disk as they came:
    // the prose is 42 + 450 = 492 bytes, so a shortened copy would not match.
    void unusableAnswersAreKeptPrivately()
    {
        qputenv("FAKE_ACP_ANSWER", answerFile("note.txt", R"({"ai_note": "only a note"})").toUtf8());
        const QByteArray prose = "I would rather talk about something else. " + QByteArray(450, 'z');
        qputenv("FAKE_ACP_RETRY_ANSWER", answerFile("prose.txt", prose).toUtf8());
        ACPBridge bridge(fakeAgent(), {}, "");
        // The prose is kept for a look, never taken as the report's note.
        QVERIFY_THROWS_EXCEPTION(UnreadableAnswer, bridge.analyze(AnalysisInput::fromRecord("{}"), "", false, {}));
        QVERIFY(promptText(prompts().value(1))
                    .endsWith("\n\nAnswer ONLY with the bare JSON object, without any explanation."));

        const QString raw = locations::cacheDir() + "/wibbelt-acp-raw.txt";
        const QString retry = locations::cacheDir() + "/wibbelt-acp-retry.txt";
        QCOMPARE(test::readFile(raw), QByteArray(R"({"ai_note": "only a note"})"));
        QCOMPARE(test::readFile(retry), prose);
        QCOMPARE(QFile::permissions(raw) & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFile::permissions(retry) & everyone, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // An audit takes two prompts: the second asks about the weakest dimension, here the only one
    // with 30 of 100. Its answer is trimmed and becomes the one befunde line, behind "Deep dive"
    // and the label.
    void auditAndItsFollowUp()
    {
        const QString project = test::makeAgentProject("acp-audited");
        qputenv("FAKE_ACP_ANSWER",
                answerFile("audit.txt", R"({"dimensions":[{"k":"slop","l":"AI Slop","v":30,"g":"boilerplate"}]})")
                    .toUtf8());
        qputenv("FAKE_ACP_FOLLOWUP_ANSWER", answerFile("follow.txt", "  \n Trim util.py lines 1-50. \n").toUtf8());
        ACPBridge bridge(fakeAgent(), {}, "");
        const auto audit = bridge.implementationAudit(project, "", {});
        QVERIFY(audit);
        QCOMPARE(*audit->befunde, (std::vector<QString>{"Deep dive AI Slop: Trim util.py lines 1-50."}));
        const auto sent = prompts();
        QCOMPARE(sent.size(), 2);
        // The follow-up must go to the audit's own session, since only there the agent knows what
        // it has just rated.
        QCOMPARE(sent[0].value("params").toObject().value("sessionId"),
                 sent[1].value("params").toObject().value("sessionId"));
        QVERIFY(promptText(sent[1]).startsWith("Your weakest dimension was AI Slop (30/100)."));

        answerFile("follow.txt", " \n "); // the running agent reads the same file again
        // Only white space is left of this follow-up, so nothing remains after trimming: the audit
        // still counts, but without befunde.
        const auto unchanged = bridge.implementationAudit(project, "", {});
        QVERIFY(unchanged && !unchanged->befunde);
    }

    // The agent dies at the follow-up, after a usable first answer. The whole audit is then
    // dropped, the reason goes to the log, and the next request starts another agent.
    void failingFollowUpGivesNoAuditAndAFreshAgent()
    {
        qputenv("FAKE_ACP_ANSWER",
                answerFile("audit2.txt", R"({"dimensions":[{"k":"code","l":"Code","v":50,"g":"x"}]})").toUtf8());
        qputenv("FAKE_ACP_FOLLOWUP_ANSWER", answerFile("die.txt", "@fake die").toUtf8());
        ACPBridge bridge(fakeAgent(), {}, "");
        QVERIFY(!bridge.implementationAudit(test::homeDir(), "", {}));
        WibbeltLogger::flush();
        QVERIFY(test::readFile(WibbeltLogger::logFilePath())
                    .contains("implementationAudit(ACP): ACP agent quit unexpectedly"));
        // The next agent takes its environment when it starts, so with the variable gone it echoes
        // the prompt.
        qunsetenv("FAKE_ACP_ANSWER");
        QCOMPARE(bridge.complete("after", "", {}), QStringLiteral("echo: after"));
        QCOMPARE(agentStarts(), 2);
    }

    // A chat prompt and a one-off prompt run at the same time on one process. Each answer is 150
    // times its own letter, so a chunk delivered to the wrong caller shows.
    void chatAndAnalysisShareTheAgent()
    {
        ACPBridge bridge(fakeAgent(), {}, "");
        const QString chat = bridge.chatNewSession("");
        const QString longA = "@fake answer " + QString(150, QLatin1Char('a'));
        const QString longB = "@fake answer " + QString(150, QLatin1Char('b'));
        auto first = std::async(std::launch::async, [&] { return bridge.chatPrompt(chat, longA, 30); });
        auto second = std::async(std::launch::async, [&] { return bridge.complete(longB, "", {}); });
        QCOMPARE(first.get(), QString(150, QLatin1Char('a')));
        QCOMPARE(second.get(), QString(150, QLatin1Char('b')));
        QCOMPARE(agentStarts(), 1);
    }

    // Two requests wait on one process when it dies. Both must fail with agentDied, and long
    // before the 20 seconds the first would sleep, hence the limit of 10 seconds.
    void agentDyingMidRequest()
    {
        ACPBridge bridge(fakeAgent(), {}, "");
        QCOMPARE(bridge.healthCheck().isEmpty(), false);
        QElapsedTimer timer;
        timer.start();
        // Yields true only for agentDied. The future is declared after the bridge, so on an early
        // return its destructor waits for the thread while the bridge still exists.
        auto waiting = std::async(std::launch::async, [&] {
            try {
                bridge.complete("@fake sleep 20", "", {});
            } catch (const ACPError& error) {
                return error.kind() == ACPError::Kind::agentDied;
            }
            return false;
        });
        try {
            bridge.complete("@fake sleep 0.3\n@fake die", "", {});
            QFAIL("a dead agent cannot answer");
        } catch (const ACPError& error) {
            QCOMPARE(error.kind(), ACPError::Kind::agentDied);
        }
        QVERIFY(waiting.get());
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(bridge.complete("next", "", {}), QStringLiteral("echo: next")); // a fresh agent
        QCOMPARE(agentStarts(), 2);
    }

    // A stop ends the prompt within 2 s. The agent stays for the next prompt unless the stop
    // broke off a message to it (here a large file while the agent reads nothing).
    void cancelledPromptStopsAtOnce_data()
    {
        QTest::addColumn<QString>("prompt");
        // Counts the agents started by the end of the test, with the prompt after the stop
        // included: 1 if the agent was kept, 2 if it was replaced.
        QTest::addColumn<int>("agentStarts");
        QTest::newRow("agent silent") << "@fake hang" << 1;
        QTest::newRow("agent not reading") << "@fake flood %1 100000 deaf" << 2;
    }

    void cancelledPromptStopsAtOnce()
    {
        QFETCH(QString, prompt);
        QFETCH(int, agentStarts);
        const QString bigFile = test::homeDir() + "/big.txt";
        test::writeFile(bigFile, QByteArray(5 * 1024 * 1024, 'x'));
        const QString text = prompt.contains("%1") ? prompt.arg(bigFile) : prompt;
        ACPBridge bridge(fakeAgent(), {}, "");
        std::stop_source stop;
        auto waiting = std::async(std::launch::async, [&] {
            try {
                bridge.completeIn(test::homeDir(), text, "", stop.get_token());
            } catch (const Cancelled&) {
                return true;
            }
            return false;
        });
        // Tells when to stop: a silent agent has logged the prompt's text once it got it, while a
        // deaf one is ready when its log says that input is pending.
        const QByteArray stuck = agentStarts == 1 ? text.toUtf8() : QByteArray("input pending");
        QTRY_VERIFY_WITH_TIMEOUT(test::readFile(m_log).contains(stuck), 20000); // the prompt is out, or stuck
        QElapsedTimer timer;
        timer.start();
        stop.request_stop();
        QTRY_VERIFY_WITH_TIMEOUT(test::isReady(waiting), 5000);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(waiting.get());
        if (agentStarts == 1)
            QTRY_VERIFY(test::readFile(m_log).contains("session/cancel"));
        QCOMPARE(bridge.complete("still there", "", {}), QStringLiteral("echo: still there"));
        QCOMPARE(this->agentStarts(), agentStarts);
    }

    // capabilities and searchesWeb answer without an agent, which the log proves before the first
    // real request. research gives the same answer as complete for the same text.
    void plainOperations()
    {
        ACPBridge bridge(fakeAgent(), {}, "");
        QVERIFY(bridge.capabilities("/p", "", {}).empty());
        QVERIFY(!bridge.searchesWeb());
        QCOMPARE(agentStarts(), 0); // nothing started for the fixed answers
        QCOMPARE(bridge.research("what?", "", {}), bridge.complete("what?", "", {}));
        const QString project = test::makeAgentProject("acp-setup");
        QCOMPARE(bridge.completeIn(project, "look", "big", {}), QStringLiteral("echo: look"));
        bool sawProjectSession = false;
        for (const QByteArray& line : test::readFile(m_log).split('\n')) {
            const QJsonObject message = QJsonDocument::fromJson(line).object();
            if (message.value("method") == "session/new" && message.value("params").toObject().value("cwd") == project)
                sawProjectSession = true;
        }
        QVERIFY(sawProjectSession);
    }

    // The second call must fail with an ACPError as well: a failed start may not leave the bridge
    // taking the agent for running.
    void startFailureIsRetried()
    {
        ACPBridge broken(test::homeDir() + "/missing-agent", {}, "");
        QVERIFY_THROWS_EXCEPTION(ACPError, broken.complete("x", "", {}));
        QVERIFY_THROWS_EXCEPTION(ACPError, broken.healthCheck());
    }
};

TAVRIN_TEST(ACPBridgeTest)
#include "ACPBridgeTest.moc"
