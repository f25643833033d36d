/*
 * Checks how runs of the Claude Code command line are requested and how their results are read. A
 * message to another session goes through a small messenger run, whose reply and recorded tool
 * calls together decide the delivery state. A question to the orchestrator is a longer run that
 * can resume a conversation. The last test covers the step before that judgement, where tool calls
 * are picked out of the output stream.
 */
#include "Tavrin/Orchestrator/OrchestratorRuns.h"
#include "Tavrin/AI/OutsideText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Needed for the columns and QFETCH below, which carry these types in a QVariant.
Q_DECLARE_METATYPE(tavrin::SessionSend::State)
Q_DECLARE_METATYPE(std::vector<tavrin::ClaudeCodeCLI::ToolUse>)

namespace {

// The socket is the part that matters: it becomes the address "uds:/tmp/agent.sock", which the
// request names and the recorded calls are compared with.
ClaudeSession messengerTarget()
{
    ClaudeSession target;
    target.pid = 12;
    target.sessionId = QStringLiteral("s-1");
    target.socket = QStringLiteral("/tmp/agent.sock");
    return target;
}

// Has the same shape as a call read by toolUses(), so it serves both as input for deliveryState()
// and as the expected value of the stream test.
ClaudeCodeCLI::ToolUse sendCall(const QString& to, const QString& message)
{
    return {QStringLiteral("SendMessage"), QJsonObject{{"to", to}, {"message", message}}};
}

} // namespace

class OrchestratorRunsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deliveryState_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<std::vector<ClaudeCodeCLI::ToolUse>>("uses");
        QTest::addColumn<SessionSend::State>("state");
        // Has to equal the message given to deliveryState() in the test slot, since a recorded
        // call counts as unchanged only against that text.
        const QString text = u"Please rebase onto main"_qs;
        const QString to = u"uds:/tmp/agent.sock"_qs;
        const SessionSend::State sent{SessionSend::State::Kind::sent, {}};
        const SessionSend::State relayed{SessionSend::State::Kind::relayed, {}};
        QTest::newRow("passed on unchanged") << u"sent"_qs << std::vector{sendCall(to, text)} << sent;
        // Only the start of the reply is compared, without regard to case, so a tick after the
        // word does no harm.
        QTest::newRow("any letter case, anything after") << u"SENT ✓"_qs << std::vector{sendCall(to, text)} << sent;
        QTest::newRow("other tools do not count")
            << u"Sent."_qs << std::vector{ClaudeCodeCLI::ToolUse{u"ListAgents"_qs, {}}, sendCall(to, text)} << sent;
        // The reply claims success but no SendMessage call was recorded to prove it. That gives
        // the weaker state `relayed` and not a failure.
        QTest::newRow("nothing to check") << u"sent"_qs << std::vector<ClaudeCodeCLI::ToolUse>() << relayed;
        // The original words are still contained in the message, but that is not enough: the text
        // has to match as a whole, and the reason quotes what was carried instead.
        QTest::newRow("words changed on the way")
            << u"sent"_qs << std::vector{sendCall(to, u"Hi! Please rebase onto main. Cheers"_qs)}
            << SessionSend::State::failed(
                   u"The messenger changed the message: “Hi! Please rebase onto main. Cheers”"_qs);
        // A correct first call does not cover for a later one: the second differs by a single "!"
        // and the delivery fails.
        QTest::newRow("second call changed")
            << u"sent"_qs << std::vector{sendCall(to, text), sendCall(to, text + u"!"_qs)}
            << SessionSend::State::failed(u"The messenger changed the message: “"_qs + text + u"!”"_qs);
        QTest::newRow("another session addressed")
            << u"sent"_qs << std::vector{sendCall(u"uds:/tmp/other.sock"_qs, text)}
            << SessionSend::State::failed(u"The messenger wrote to another session."_qs);
        QTest::newRow("error sentence") << u"No session listens on that socket."_qs
                                        << std::vector<ClaudeCodeCLI::ToolUse>()
                                        << SessionSend::State::failed(u"No session listens on that socket."_qs);
        // The reply is not trimmed before the comparison, so the leading space turns it into an
        // error text, which is passed on as it is.
        QTest::newRow("blank before sent")
            << u" sent"_qs << std::vector{sendCall(to, text)} << SessionSend::State::failed(u" sent"_qs);
        // Of the 250 characters 200 are kept and an ellipsis is added, so the reason is 201
        // characters long.
        QTest::newRow("long reply cut to 200") << QString(250, u'x') << std::vector<ClaudeCodeCLI::ToolUse>()
                                               << SessionSend::State::failed(QString(200, u'x') + u"…"_qs);
    }
    void deliveryState()
    {
        QFETCH(QString, reply);
        QFETCH(std::vector<ClaudeCodeCLI::ToolUse>, uses);
        QFETCH(SessionSend::State, state);
        const ClaudeCodeCLI::Response response{reply, std::nullopt, uses};
        QCOMPARE(OrchestratorRuns::deliveryState(response, u"Please rebase onto main"_qs, messengerTarget()), state);
    }

    void sendRequestAsksForOneUnchangedMessage()
    {
        const ClaudeCodeCLI::Request request = OrchestratorRuns::sendRequest(u"line one\nline two"_qs,
                                                                             messengerTarget());
        // The message stands between <<< and >>> with its line break kept, so the messenger can
        // tell the text to carry from its own instructions.
        QCOMPARE(request.prompt,
                 u"Use SendMessage exactly once: to \"uds:/tmp/agent.sock\", with the message text between <<< and >>> "
                 "below, unchanged — no greeting, no signature, nothing added. Do nothing else. Then answer only "
                 "\"sent\", or the error.\n<<<line one\nline two>>>"_qs);
        QCOMPARE(request.model, u"haiku"_qs);
        QCOMPARE(request.tools, ClaudeCodeCLI::Tools::messenger);
        QCOMPARE(request.timeoutSeconds, 90);
        // A messenger run stands alone: it resumes nothing, leaves no conversation behind and gets
        // neither servers nor a system prompt.
        QVERIFY(!request.persist && !request.resume && !request.mcpConfig && !request.systemPrompt);
        const QStringList args = ClaudeCodeCLI::arguments(request);
        QVERIFY(args.contains(u"--no-session-persistence"_qs));
        QVERIFY(!args.contains(u"--mcp-config"_qs));
    }

    void questionRequestResumesTheConversation()
    {
        const ClaudeCodeCLI::Request request = OrchestratorRuns::questionRequest(
            u"Sessions (0):"_qs, u"What needs me?"_qs, u"Ada Lovelace"_qs, u"sonnet"_qs, u"conv-1"_qs,
            u"/c/mcp.json"_qs);
        // The session list is fenced as outside text, while the question follows after the fence
        // under the user's name. Text taken from transcripts is thereby kept apart from what the
        // user asks.
        QCOMPARE(request.prompt,
                 outsideText::fenced(u"the sessions as their transcripts and files show them"_qs, u"Sessions (0):"_qs)
                     + u"\n\nAda Lovelace: What needs me?"_qs);
        QVERIFY(request.systemPrompt->contains(u"You help Ada Lovelace keep track"_qs));
        QVERIFY(!request.systemPrompt->contains(u"Fenno"_qs));
        QCOMPARE(request.timeoutSeconds, 240);
        QVERIFY(request.persist);
        const QStringList args = ClaudeCodeCLI::arguments(request);
        // The value follows its flag. If the flag were missing, indexOf() would give -1 and the
        // first argument would be compared, so the check would fail and not read out of range.
        QCOMPARE(args.at(args.indexOf(u"--resume"_qs) + 1), u"conv-1"_qs);
        QCOMPARE(args.at(args.indexOf(u"--mcp-config"_qs) + 1), u"/c/mcp.json"_qs);
        QCOMPARE(args.at(args.indexOf(u"--model"_qs) + 1), u"sonnet"_qs);
        QVERIFY(request.systemPrompt->startsWith(u"You are the Tavrin Orchestrator"_qs));
    }

    void toolUsesAreReadFromTheStream()
    {
        // Only the second line holds a real call, next to a text block that has to be skipped. The
        // third merely mentions "tool_use" inside a result, and the fourth is not JSON, so a plain
        // text search would count too many.
        const QStringList lines{
            u"{\"type\":\"system\",\"subtype\":\"init\"}"_qs,
            u"{\"type\":\"assistant\",\"message\":{\"content\":[{\"type\":\"text\",\"text\":\"ok\"},"
            "{\"type\":\"tool_use\",\"name\":\"SendMessage\",\"input\":{\"to\":\"uds:/s\",\"message\":\"hi\"}}]}}"_qs,
            u"{\"type\":\"user\",\"message\":{\"content\":[{\"type\":\"tool_result\",\"content\":\"tool_use done\"}]}}"_qs,
            u"not json tool_use"_qs};
        const std::vector<ClaudeCodeCLI::ToolUse> uses = ClaudeCodeCLI::toolUses(lines);
        QCOMPARE(uses.size(), size_t(1));
        QCOMPARE(uses.front(), sendCall(u"uds:/s"_qs, u"hi"_qs));
    }
};

TAVRIN_TEST(OrchestratorRunsTest)
#include "OrchestratorRunsTest.moc"
