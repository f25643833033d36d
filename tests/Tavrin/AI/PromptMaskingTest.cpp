#include "AgentFixtures.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/AI/JcodeBridge.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/AI/OutsideText.h"
#include "common/Json.h"
#include "tests/support/FakeTool.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;

namespace {

// A notice mail as a service sends it, with a token, a password line and a key in it.
const QString tokenMail = QStringLiteral(
    "Hey anna,\nA personal access token was added to your account: ghp_u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8d\n"
    "DB_PASSWORD=hunter2\n-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEA\n"
    "-----END OPENSSH PRIVATE KEY-----\nThanks, the team");
const QString maskedMail = QStringLiteral("Hey anna,\nA personal access token was added to your account: ghp_***\n"
                                          "DB_PASSWORD=***\n-----BEGIN OPENSSH PRIVATE KEY-----\n***\n"
                                          "-----END OPENSSH PRIVATE KEY-----\nThanks, the team");

QString mailPrompt(const QString& mail)
{
    return QStringLiteral("Summarise the mail in one line.\n\n") + outsideText::fenced(QStringLiteral("a mail"), mail);
}

} // namespace

// A prompt leaves the program masked, whichever agent or endpoint it goes to.
class PromptMaskingTest : public QObject {
    Q_OBJECT

    // The text `agent` received for the prompt, as its fake recorded it.
    QString sentTo(const QString& agent, const QString& prompt)
    {
        if (agent == u"claude") {
            test::FakeClaudeScript fake(QMap<QString, QByteArray>{});
            ClaudeBridge(test::fakeClaude(), false).complete(prompt, "", {});
            return fake.calls().value(0).value("stdin").toString();
        }
        if (agent == u"codex") {
            test::FakeTool codex("codex");
            codex.setRules({QJsonObject{{"answer", "ok"}}});
            CodexCLI::complete(prompt, codex.executable(), 30, false);
            return codex.calls().last()["prompt"].toString();
        }
        if (agent == u"codex mission turn") {
            test::FakeTool codex("codex");
            codex.setRules({QJsonObject{{"answer", "ok"}}});
            CodexCLI::missionTurn(prompt, codex.executable(), test::homeDir(), 30);
            return codex.calls().last()["prompt"].toString();
        }
        if (agent == u"jcode") {
            test::FakeTool jcode("jcode");
            jcode.setRules({QJsonObject{{"text", "ok"}}});
            JcodeBridge(jcode.executable()).complete(prompt, "gpt-4o", {});
            return jcode.calls().value(0)["args"].toArray().last().toString();
        }
        if (agent == u"endpoint") {
            test::HttpStub stub;
            const QJsonObject answer{{"role", "assistant"}, {"content", "ok"}};
            stub.route(
                "/v1/chat/completions",
                {200, QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", answer}}}}}).toJson()});
            OpenAICompatibleBridge(QStringLiteral("http://127.0.0.1:%1/v1").arg(stub.port()), std::nullopt, "", 15)
                .chat(prompt, "llama3");
            const QJsonObject sent = json::parseObject(stub.requests().value(0).body);
            return sent["messages"].toArray().at(0)["content"].toString();
        }
        // The fake ACP agent answers "echo: " and the text it was sent.
        return ACPBridge(test::fixturePath("bin/acp/fake-acp-agent"), {}, "").complete(prompt, "", {}).sliced(6);
    }

private Q_SLOTS:
    void aMailWithATokenReachesTheAgentMasked_data()
    {
        QTest::addColumn<QString>("agent");
        for (const char* agent : {"claude", "codex", "codex mission turn", "jcode", "endpoint", "acp"})
            QTest::newRow(agent) << QString::fromLatin1(agent);
    }
    void aMailWithATokenReachesTheAgentMasked()
    {
        QFETCH(QString, agent);
        const QString sent = sentTo(agent, mailPrompt(tokenMail));
        QCOMPARE(sent, mailPrompt(maskedMail));
    }
};

TAVRIN_TEST(PromptMaskingTest)
#include "PromptMaskingTest.moc"
