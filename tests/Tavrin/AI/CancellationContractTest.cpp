// The contract every AI back end keeps: a stop during a run ends it within 2 s with Cancelled.
// Each back end runs on the I/O pool as the store runs it, and is stopped from the GUI thread
// once its tool (or server) has the request.

#include "AgentFixtures.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/CodexBridge.h"
#include "Tavrin/AI/JcodeBridge.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"
#include "tests/support/FakeTool.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tavrin;

namespace {

// Every fake answers this late unless stopped: long past the contract's 2 s.
constexpr int answerDelaySeconds = 6;

// One back end made ready for a slow run: the provider, what keeps its fake alive, and how to
// tell that the run has reached the fake.
struct SlowBackEnd {
    std::shared_ptr<AIProvider> provider;
    QString prompt;
    std::function<bool()> started;
    std::shared_ptr<void> fake;
};

QString contractLog()
{
    return test::homeDir() + "/contract-acp.jsonl";
}

SlowBackEnd claudeCode()
{
    auto script = std::make_shared<test::FakeClaudeScript>(
        QMap<QString, QByteArray>{{"1.sleep", QByteArray::number(answerDelaySeconds)}});
    return {std::make_shared<ClaudeBridge>(test::fakeClaude(), false), "hello",
            [script] { return !script->calls().isEmpty(); }, script};
}

SlowBackEnd codex()
{
    auto tool = std::make_shared<test::FakeTool>("codex");
    tool->setRules({QJsonObject{{"sleep", answerDelaySeconds}, {"answer", "late"}}});
    return {std::make_shared<CodexBridge>(tool->executable()), "hello",
            [tool] {
                for (const QJsonValue& call : tool->calls())
                    if (call.toObject().value("kind").toString() != "login")
                        return true;
                return false;
            },
            tool};
}

SlowBackEnd jcode()
{
    auto tool = std::make_shared<test::FakeTool>("jcode");
    tool->setRules({QJsonObject{{"sleep", answerDelaySeconds}, {"text", "late"}}});
    return {std::make_shared<JcodeBridge>(tool->executable()), "hello", [tool] { return !tool->calls().isEmpty(); },
            tool};
}

SlowBackEnd acp()
{
    QFile::remove(contractLog());
    qputenv("FAKE_ACP_LOG", contractLog().toUtf8());
    return {std::make_shared<ACPBridge>(test::fixturePath("bin/acp/fake-acp-agent"), QStringList(), ""),
            QStringLiteral("@fake sleep %1").arg(answerDelaySeconds),
            [] { return test::readFile(contractLog()).contains("session/prompt"); }, nullptr};
}

SlowBackEnd endpoint()
{
    auto stub = std::make_shared<test::HttpStub>();
    stub->route("/v1/chat/completions",
                {200, R"({"choices":[{"message":{"content":"late"}}]})", {}, answerDelaySeconds * 1000});
    const QString address = QStringLiteral("http://127.0.0.1:%1/v1").arg(stub->port());
    return {std::make_shared<OpenAICompatibleBridge>(address, std::nullopt, "m", 60), "hello",
            [stub] { return !stub->requests().isEmpty(); }, stub};
}

SlowBackEnd backEnd(const QString& name)
{
    if (name == "Claude Code")
        return claudeCode();
    if (name == "Codex")
        return codex();
    if (name == "jcode")
        return jcode();
    if (name == "ACP")
        return acp();
    return endpoint();
}

// How a run ended, as the awaiting coroutine saw it.
struct Ending {
    QString how; // "Cancelled", "answer" or the other error's text
    qint64 msAfterStop = -1;
};

QCoro::Task<Ending> runAndStop(std::shared_ptr<AIProvider> provider, QString prompt, std::function<bool()> started)
{
    std::stop_source stop;
    QElapsedTimer sinceStop;
    // Polled on the GUI thread: the stop comes from there, as the store's would.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!started())
            return;
        poll.stop();
        sinceStop.start();
        stop.request_stop();
    });
    poll.start(20);
    Ending ending;
    try {
        auto run = [provider, prompt, token = stop.get_token()] { return provider->complete(prompt, "m", token); };
        co_await runOnIoPool(std::move(run));
        ending.how = "answer";
    } catch (const Cancelled&) {
        ending.how = "Cancelled";
    } catch (const std::exception& error) {
        ending.how = QString::fromUtf8(error.what());
    }
    ending.msAfterStop = sinceStop.isValid() ? sinceStop.elapsed() : -1;
    co_return ending;
}

} // namespace

class CancellationContractTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aStopEndsARunWithinTwoSeconds_data()
    {
        QTest::addColumn<QString>("backEnd");
        for (const char* name : {"Claude Code", "Codex", "jcode", "ACP", "OpenAI-compatible endpoint"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void aStopEndsARunWithinTwoSeconds()
    {
        QFETCH(QString, backEnd);
        const SlowBackEnd slow = ::backEnd(backEnd);
        const Ending ending = QCoro::waitFor(runAndStop(slow.provider, slow.prompt, slow.started));
        QVERIFY2(ending.msAfterStop >= 0, "the run ended before it reached its tool");
        QCOMPARE(ending.how, QString("Cancelled"));
        QVERIFY2(ending.msAfterStop < 2000, qPrintable(QString::number(ending.msAfterStop)));
    }
};

TAVRIN_TEST(CancellationContractTest)
#include "CancellationContractTest.moc"
