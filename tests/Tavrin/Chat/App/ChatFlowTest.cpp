#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// Whether a node's words (its label, or the text a paragraph lays out) hold `part`.
test::NodeMatch saying(const QString& part)
{
    return [part](const UITopologyNode& node) {
        return node.label.value_or(QString()).contains(part) || node.metadata.value(u"text"_qs).contains(part);
    };
}

} // namespace

// The chat in the real program without any AI on its tool path: the route "chat" opens the
// page, and a message sent through the bridge comes back with the warning that names what is
// missing, shown on the page.
class ChatFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aMessageWithoutProviderIsAnswered()
    {
        RunningApp::Options options;
        options.repositories = {u"ledger"_qs};
        RunningApp& app = m_flow->prepare(options);
        for (const char* agent : {"claude", "codex", "jcode", "opencli", "acp"})
            QFile::remove(test::homeDir() + u"/fake-tools/"_qs + QString::fromLatin1(agent));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"chat"_qs).success);
        const ActionResult sent = app.action(u"chatSend"_qs, {{u"message"_qs, u"What is most promising?"_qs}});
        QVERIFY(sent.success);
        QCOMPARE(sent.output.value(u"reply"_qs), u"⚠️ No AI provider set up — check Settings."_qs);
        QCOMPARE(sent.output.value(u"references"_qs), u"0"_qs);
        QCOMPARE(sent.output.value(u"referenced"_qs), u"0"_qs);
        const ActionResult missing = app.action(u"chatSend"_qs);
        QVERIFY(!missing.success);
        QCOMPARE(missing.message, u"missing parameter: message"_qs);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.metadata.value(u"text"_qs).contains(u"No AI provider set up"_qs);
        }));
        QVERIFY2(!m_flow->screenshotOf(u"chat-page"_qs, test::named(u"widePageTitle"_qs, u"Chat"_qs)).isNull(),
                 qPrintable(m_flow->error()));
    }

    // With Claude Code answering: its Markdown reads on the page as rendered text, and a run that
    // crashes is reported by the error its traceback ends in, not shown as the message.
    void theAgentsAnswerReadsAndACrashSaysWhy()
    {
        RunningApp::Options options;
        options.repositories = {u"ledger"_qs};
        RunningApp& app = m_flow->prepare(options);
        const QJsonArray rules{QJsonObject{{u"stdinHas"_qs, u"What comes next?"_qs},
                                           {u"result"_qs, u"**ledger** comes next:\n- finish `the export`"_qs}}};
        test::writeFile(app.claudeScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"chat"_qs).success);
        const ActionResult sent = app.action(u"chatSend"_qs, {{u"message"_qs, u"What comes next?"_qs}});
        QVERIFY2(sent.success, qPrintable(sent.message));
        // The row lays the answer's lines out side by side.
        QVERIFY(app.waitForNode(saying(u"ledger comes next: • finish the export"_qs)));
        QVERIFY(!test::shows(app, saying(u"**ledger**"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"chat-markdown"_qs, test::named(u"widePageTitle"_qs, u"Chat"_qs)).isNull(),
                 qPrintable(m_flow->error()));

        // The next run of the fake agent crashes with a Python traceback on its error output.
        const QString next = QString::number(test::readFile(app.claudeScript() + u"/count"_qs).trimmed().toInt() + 1);
        const QString run = app.claudeScript() + u"/"_qs + next;
        test::writeFile(run + u".jsonl"_qs, QByteArray());
        test::writeFile(run + u".exit"_qs, "1");
        test::writeFile(run + u".stderr"_qs,
                        "Traceback (most recent call last):\n  File \"/opt/agent/run.py\", line 3, in <module>\n"
                        "    main()\nKeyError: 'model'\n");
        const ActionResult crashed = app.action(u"chatSend"_qs, {{u"message"_qs, u"And after that?"_qs}});
        const QString reply = crashed.output.value(u"reply"_qs);
        QVERIFY2(reply.contains(u"The agent crashed: KeyError: 'model'"_qs), qPrintable(reply));
        QVERIFY2(!reply.contains(u"Traceback"_qs), qPrintable(reply));
        QVERIFY(app.waitForNode(saying(u"The agent crashed: KeyError: 'model'"_qs)));
        QVERIFY(!test::shows(app, saying(u"Traceback"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"chat-crash"_qs, test::named(u"widePageTitle"_qs, u"Chat"_qs)).isNull(),
                 qPrintable(m_flow->error()));
    }

    // One question to the phone's assistant in the test bundle: the vault's fitting note reaches
    // the AI (the fake Claude answers only a prompt that holds it) and the reply comes back as
    // the message; without text the action refuses.
    void aTurnIsAnsweredFromTheVaultsNotes()
    {
        const QString answer = u"The tide tables are on the second layer (Harbor maps)."_qs;
        RunningApp& app = prepareAssistant(u"## Notes in the Merkwarte that fit\nNote \"Harbor maps\":\n"_qs, answer);
        test::writeFile(test::homeDir() + u"/Merkwarte/30 Ressourcen/Harbor maps.md"_qs,
                        "# Harbor maps\n\nThe tide tables go on the second layer.\n");
        QVERIFY2(app.start(), qPrintable(app.error()));
        const ActionResult turn = app.action(u"chatTurn"_qs, {{u"text"_qs, u"Where are the harbor maps?"_qs}});
        QVERIFY2(turn.success, qPrintable(turn.message));
        QCOMPARE(turn.message, answer);
        const ActionResult refused = app.action(u"chatTurn"_qs, {{u"message"_qs, u"Where are the harbor maps?"_qs}});
        QVERIFY(!refused.success);
        QCOMPARE(refused.message, u"chatTurn needs the rovivotest bundle, --vault and text"_qs);
    }

    // A question about mail in the test bundle with its demo mail: the mail that waits for a
    // reply reaches the AI (the fake Claude answers only a prompt that holds it).
    void aTurnAboutMailKnowsTheMailThatWaits()
    {
        const QString answer = u"Lena Marquardt waits for your answer about the October invoice."_qs;
        RunningApp& app = prepareAssistant(
            u" · Lena Marquardt · Question about the invoice for October · owner@example.org"_qs, answer);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.action(u"mailSeed"_qs).success);
        const ActionResult turn = app.action(u"chatTurn"_qs, {{u"text"_qs, u"Which mails wait for my reply?"_qs}});
        QVERIFY2(turn.success, qPrintable(turn.message));
        QCOMPARE(turn.message, answer);
    }

private:
    // The test bundle with a vault whose one note fits none of the questions here, and the fake
    // Claude answering `answer` only to a prompt that holds `known`; not started yet.
    RunningApp& prepareAssistant(const QString& known, const QString& answer)
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"ledger"_qs};
        const QString vault = test::homeDir() + u"/Merkwarte"_qs;
        options.configure = [vault](WibbeltConfig& config) { config.vaultPath = vault; };
        RunningApp& app = m_flow->prepare(options);
        test::writeFile(vault + u"/20 Bereiche/Garden.md"_qs, "Tomatoes want sun.\n");
        const QJsonArray rules{QJsonObject{{u"stdinHas"_qs, known}, {u"result"_qs, answer}}};
        test::writeFile(app.claudeScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
        return app;
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(ChatFlowTest)
#include "ChatFlowTest.moc"
