/*
 * Follows one API key through the real program, from typed keystrokes to the Authorization header
 * of an analysis request. Setup brings up the display fixture and then a keyring daemon; the test
 * drives the settings pane, reads back the saved configuration and the secret store, starts an
 * analysis and inspects what a local HTTP stub recorded. The helpers build the stub's answer,
 * match nodes of the window's description, type into fields and search files. The file search runs
 * after the program has stopped, so it also covers what is written on exit.
 */
#include "Tavrin/AI/OpenAIKeychain.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Platform/SecretServiceKeychain.h"
#include "common/Json.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HttpStub.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "tests/support/screen/XScreen.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace tavrin;
using test::RunningApp;

namespace {

// One value serves as typed text, expected store entry, expected header and search term. Keep it
// ASCII, since it is converted with fromLatin1 and compared as bytes, and distinctive, since a
// chance match in a file below HOME fails the test.
const QByteArray providerFlowKey = "sk-provider-flow-7f3a";

// The analysis travels as text: `content` is itself JSON, escaped into the string at
// choices[0].message.content, so the receiver has to parse twice.
QByteArray providerFlowReply(const QString& content)
{
    const QJsonObject message{{u"role"_qs, u"assistant"_qs}, {u"content"_qs, content}};
    return QJsonDocument(QJsonObject{{u"choices"_qs, QJsonArray{QJsonObject{{u"message"_qs, message}}}}}).toJson();
}

auto providerFlowNode(const QString& role, const QString& label)
{
    // Captured by value, because the predicate outlives the temporaries it is built from. A node
    // without a label does not match.
    return [role, label](const UITopologyNode& node) { return node.role == role && node.label == label; };
}

// Clicks the field and types into it as a person would.
bool providerFlowType(RunningApp& app, const QString& field, const QString& text)
{
    const auto node = app.waitForNode(providerFlowNode(u"field"_qs, field));
    if (!node || !app.click(*node))
        return false;
    // The keys go to whatever has the focus, so the click has to succeed first. The delay is 20 ms
    // between keys.
    return test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"20"_qs, text});
}

// Files below `folder` that hold `secret` in the clear.
QStringList providerFlowFilesHolding(const QString& folder, const QByteArray& secret)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The size is tested first, so a file of 50 MiB or more is never read into memory, and is
        // not searched either.
        if (QFileInfo(path).size() < 50 * 1024 * 1024 && test::readFile(path).contains(secret))
            found << path;
    }
    return found;
}

} // namespace

// Switching the AI back end on the real program: the provider pane is set to an
// OpenAI-compatible server on this machine, with an API key, and the next analysis goes there,
// the key in its request and nowhere in the clear on disk or in the program's output.
class ProviderFlowTest : public QObject {
    Q_OBJECT
    QProcess m_keyring;

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<test::BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
        // The platform's secret store on the test's own bus, unlocked with a throw-away password.
        const QString keyringDaemon = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_qs);
        QVERIFY2(!keyringDaemon.isEmpty(), "gnome-keyring-daemon is missing: run scripts/install-deps");
        test::xscreen::dieWithTheTest(m_keyring);
        m_keyring.start(keyringDaemon, {u"--foreground"_qs, u"--unlock"_qs, u"--components=secrets"_qs});
        QVERIFY(m_keyring.waitForStarted());
        m_keyring.write("throw-away");
        // The daemon reads the password from standard input up to its end, so the unlock waits for
        // this close.
        m_keyring.closeWriteChannel();
        // A started process does not answer on the bus yet; owning the service name shows that it
        // does.
        QTRY_VERIFY_WITH_TIMEOUT(test::PrivateSessionBus::hasOwner(u"org.freedesktop.secrets"_qs), 10000);
    }

    void cleanup() { m_flow->reset(); }

    void cleanupTestCase()
    {
        // Destroys the fixture, whereas cleanup() calls the fixture's own reset(). The daemon is
        // ended after it, so the secret store outlasts the fixture.
        m_flow.reset();
        // Setup may have failed before the daemon was started; then there is nothing to end.
        if (m_keyring.state() != QProcess::NotRunning) {
            m_keyring.terminate();
            if (!m_keyring.waitForFinished(5000))
                m_keyring.kill();
        }
    }

    void theNextAnalysisGoesToTheChosenEndpoint()
    {
        test::HttpStub server;
        server.route("/v1/models", {200, R"({"data":[{"id":"stub-model"},{"id":"other"}]})"});
        // The plain mean of the six dimension values is 305 / 6, about 51, so the 64 awaited below
        // cannot be that mean.
        server.route("/v1/chat/completions",
                     {200,
                      providerFlowReply(u"{\"overall_gem_score\": 64, \"ai_note\": \"from the stub\", "
                                        "\"roadmap\": [{\"t\": \"Ship\", \"d\": \"the first release\", "
                                        "\"next\": true}], \"dimensions\": ["
                                        "{\"k\": \"funktion\", \"l\": \"Function\", \"v\": 70, \"g\": \"-\"}, "
                                        "{\"k\": \"code\", \"l\": \"Code\", \"v\": 60, \"g\": \"-\"}, "
                                        "{\"k\": \"tests\", \"l\": \"Tests\", \"v\": 40, \"g\": \"-\"}, "
                                        "{\"k\": \"doku\", \"l\": \"Docs\", \"v\": 50, \"g\": \"-\"}, "
                                        "{\"k\": \"design\", \"l\": \"Design\", \"v\": 55, \"g\": \"-\"}, "
                                        "{\"k\": \"release\", \"l\": \"Release\", \"v\": 30, \"g\": \"-\"}]}"_qs)});
        // The base address already ends in /v1; the request expected below adds only
        // /chat/completions to it.
        const QString address = u"http://127.0.0.1:"_qs + QString::number(server.port()) + u"/v1"_qs;

        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"KI-Provider"_qs}}).success);

        // The back end is chosen from the pane's picker; the subscription switch goes with Claude.
        const auto fallback = providerFlowNode(u"checkbox"_qs,
                                               u"Switch subscription when the usage limit is reached"_qs);
        // Seeing this row first gives its later absence a meaning: without it, the check after the
        // switch would pass even if the label never matched.
        QVERIFY2(app.waitForNode(fallback), "the pane does not show Claude's rows");
        const auto picker = app.waitForNode(providerFlowNode(u"combo"_qs, u"Provider"_qs));
        QVERIFY2(picker, "no provider picker");
        QVERIFY(app.click(*picker));
        const auto endpoint = app.waitForNode(
            providerFlowNode(u"item"_qs, u"OpenAI-Compatible Endpoint (Ollama, LM Studio …)"_qs));
        QVERIFY2(endpoint, "the picker offers no endpoint");
        QVERIFY(app.click(*endpoint));
        QVERIFY(app.waitForNode(providerFlowNode(u"field"_qs, u"Endpoint address"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(app.savedConfig().aiProvider, u"openai"_qs, 10000);
        // The row gets 500 ms to appear, and the check passes when it does not.
        QVERIFY2(!app.waitForNode(fallback, 500), "the subscription switch stays beside the endpoint");

        QVERIFY(providerFlowType(app, u"Endpoint address"_qs, address));
        QVERIFY(providerFlowType(app, u"Endpoint model"_qs, u"stub-model"_qs));
        QVERIFY(providerFlowType(app, u"API key"_qs, QString::fromLatin1(providerFlowKey)));
        // The key reaches the platform's secret store, under the endpoint's item.
        SecretServiceKeychain secrets;
        // Read through a keychain object of the test's own, so the value comes from the store and
        // not from the program's memory. Polled, as the typed keys are handled in another process.
        QTRY_COMPARE_WITH_TIMEOUT(secrets.read(OpenAIKeychain::item()).value, std::optional(providerFlowKey), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.savedConfig().openAIModel, u"stub-model"_qs, 10000);
        // Needs no wait of its own: the address was typed before the model, whose saved value has
        // just been seen.
        QCOMPARE(app.savedConfig().openAIEndpoint, address);
        QVERIFY(!m_flow->screenshot(u"ProviderFlow-endpoint-chosen"_qs).isNull());
        // The field shows dots, and the window's description does not carry the key either.
        for (const UITopologyNode& node : app.topology())
            QVERIFY2(!node.label.value_or(QString()).contains(QString::fromLatin1(providerFlowKey)),
                     qPrintable(node.id));

        // The next analysis sets the provider up for the endpoint and asks it.
        QVERIFY(app.action(u"deepAnalyze"_qs, {{u"project"_qs, u"atlas"_qs}}).success);
        // The space after 64 keeps a longer number such as 640 from matching.
        QVERIFY2(app.waitForState(
                     u"project.atlas"_qs, [](const QString& v) { return v.startsWith(u"score=64 "_qs); }, 30000),
                 qPrintable(app.lastState(u"project.atlas"_qs) + u" / "_qs + app.lastState(u"status"_qs)));
        QList<test::StubRequest> asked;
        // Requests to other paths, such as the model list, are left out.
        for (const test::StubRequest& request : server.requests())
            if (request.path == "/v1/chat/completions")
                asked << request;
        // Guards the front() calls below, which are undefined on an empty list.
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.front().method, QByteArray("POST"));
        QCOMPARE(asked.front().headers.value("authorization"), "Bearer " + providerFlowKey);
        QCOMPARE(json::parseObject(asked.front().body).value(u"model"_qs).toString(), u"stub-model"_qs);
        QVERIFY2(app.waitForState(u"status"_qs, [](const QString& v) { return !v.contains(u"⚠️"_qs); }),
                 qPrintable(app.lastState(u"status"_qs)));

        // Checked before stop(), so that a program that had already ended by itself is not taken
        // for one stopped here.
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
        QVERIFY(app.stop());
        QVERIFY(!app.errorOutput().toUtf8().contains(providerFlowKey));
        // Searches the whole test HOME, not just the program's own folders.
        const QStringList holding = providerFlowFilesHolding(test::homeDir(), providerFlowKey);
        QVERIFY2(holding.isEmpty(), qPrintable(holding.join(u", ")));
    }

private:
    std::unique_ptr<test::BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(ProviderFlowTest)

#include "ProviderFlowTest.moc"
