/*
 * Runs the real set-up against fake tools and an in-memory keychain and judges it by the provider
 * left in the store and by the status line. A typical test links its tools into a fresh folder,
 * writes the choice into the store, awaits setupProvider and names the result through
 * kindOfProvider. The check for readiness may outlast the awaited part, so its status lines are
 * compared with a retry. The tool path and the keychain belong to the whole process: both must be
 * in place before a set-up starts, and cleanup restores the path after each test.
 */
#include "tests/support/store/StatusLog.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/JcodeBridge.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/AI/OpenAIKeychain.h"
#include "Tavrin/AI/SubscriptionProvider.h"
#include "Tavrin/Settings/ProviderSetup.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/Defaults.h"
#include "tests/support/FakeTool.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace tavrin;
using test::MemoryKeychain;
using test::StoreFixture;

namespace {

// A keychain that answers a read only when the test lets it, as one showing an unlock prompt
// would; it notes the thread that asked.
class ProviderSetupSlowKeychain final : public MemoryKeychain {
public:
    KeychainLookup read(const KeychainItem& item) override
    {
        // Noted before the wait, so the thread is on record even while the read is held up.
        m_askedOn = QThread::currentThread();
        {
            // Because the wait tests m_open, the order does not matter: if open() came first, the
            // read goes straight on instead of missing the notification. The lock ends with this
            // block, so the base class reads without it.
            std::unique_lock lock(m_gate);
            // Bounded, so that a read on the GUI thread fails the test instead of hanging it.
            m_opened.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
        }
        return MemoryKeychain::read(item);
    }
    void open()
    {
        // The flag changes under the lock, so a reader cannot find it false and then fall asleep
        // just after the notification. It is not reset: once open, the keychain answers later
        // reads at once.
        std::lock_guard lock(m_gate);
        m_open = true;
        m_opened.notify_all();
    }
    QThread* askedOn() const { return m_askedOn; }

private:
    // Null until the first read, which lets the test tell a keychain that was not asked from one
    // asked on the wrong thread. Atomic, since one thread writes it and another reads it.
    std::atomic<QThread*> m_askedOn = nullptr;
    std::mutex m_gate;
    std::condition_variable m_opened;
    bool m_open = false;
};

// A tool folder holding exactly `tools` (name = fixture under tests/fixtures/bin), the only
// place the set-up looks.
void provideTools(const QMap<QString, QString>& tools)
{
    // Each call gets a numbered folder of its own, tools-1, tools-2 and so on. Links from earlier
    // calls stay on disk, so in a shared folder an empty list would still offer the tools of the
    // call before.
    static int made = 0;
    const QString folder = test::homeDir() + QStringLiteral("/tools-%1").arg(++made);
    QDir().mkpath(folder);
    // The link carries the name the set-up looks for, the target is the program that runs: jcode =
    // acp/fake-acp-agent makes the agent answer to "jcode". If a link fails, QVERIFY leaves this
    // helper before the path is changed, and the calling test runs on, marked as failed.
    for (auto tool = tools.begin(); tool != tools.end(); ++tool)
        QVERIFY(QFile::link(test::fixturePath(QStringLiteral("bin/") + tool.value()), folder + u'/' + tool.key()));
    qputenv("TAVRIN_TOOL_PATH", folder.toUtf8());
}

// Shorthand for fixtures named like their tool: "codex" links to bin/codex/codex.
void provideTools(const QStringList& names)
{
    QMap<QString, QString> tools;
    for (const QString& name : names)
        tools.insert(name, name + u'/' + name);
    provideTools(tools);
}

void configure(WibbeltStore& store, const QString& choice, bool fallback)
{
    // Both fields change in one step, so the store does not pass through a state with the new
    // choice and the old fallback.
    store.changeConfig([&](WibbeltConfig& config) {
        config.aiProvider = choice;
        config.subscriptionFallback = fallback;
    });
}

// Names a provider by its dynamic type and its settings, so one text column can state all of it: a
// SubscriptionProvider that prefers Claude and has the fallback on reads "subscription Claude
// automatic". Null gives "none", and a type not listed gives "other", which no test expects.
QString kindOfProvider(const std::shared_ptr<AIProvider>& provider)
{
    if (!provider)
        return QStringLiteral("none");
    if (const auto* subscription = dynamic_cast<const SubscriptionProvider*>(provider.get()))
        return QStringLiteral("subscription ") + providerSetup::choiceName(subscription->preferred())
            + (subscription->automatic() ? QStringLiteral(" automatic") : QString());
    // The restriction is part of the name, so a test that expects plain "claude" fails if it gets
    // a bridge limited to the subscription.
    if (const auto* claude = dynamic_cast<const ClaudeBridge*>(provider.get()))
        return claude->subscriptionOnly() ? QStringLiteral("claude subscription-only") : QStringLiteral("claude");
    if (dynamic_cast<const JcodeBridge*>(provider.get()))
        return QStringLiteral("jcode");
    if (dynamic_cast<const ACPBridge*>(provider.get()))
        return QStringLiteral("acp");
    if (dynamic_cast<const OpenAICompatibleBridge*>(provider.get()))
        return QStringLiteral("openai");
    return QStringLiteral("other");
}

} // namespace

// Each test builds a store of its own, except the one on keeps(), which needs only a bridge and a
// configuration. No provider carries over from test to test; the environment and the keychain
// would.
class ProviderSetupTest final : public QObject {
    Q_OBJECT
    // The tool path the run started with: each case sets its own, and the next test class of
    // this executable must find the one it started with.
    const std::optional<QByteArray> m_toolPath = qEnvironmentVariableIsSet("TAVRIN_TOOL_PATH")
        ? std::optional(qgetenv("TAVRIN_TOOL_PATH"))
        : std::nullopt;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the class and not for each test, so a test that swaps the keychain
        // has to put another one back, as theKeyIsReadOffTheGuiThread does.
        Keychain::install(std::make_shared<MemoryKeychain>());
        OpenAIKeychain::resetCache();
    }

    void cleanup()
    {
        // A variable that was not set at the start is removed again, not set to an empty value:
        // qEnvironmentVariableIsSet tells the two apart.
        if (m_toolPath)
            qputenv("TAVRIN_TOOL_PATH", *m_toolPath);
        else
            qunsetenv("TAVRIN_TOOL_PATH");
    }

    void eachChoiceBuildsItsBackEnd_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QByteArray>("codexLogin");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("status");
        // The two answers differ in how Codex is signed in. Only the ChatGPT one counts as a
        // subscription; with the other, codex is there but not usable.
        const QByteArray chatGPT = "Logged in using ChatGPT\n";
        const QByteArray apiKey = "Logged in using an API key\n";
        const QStringList both{QStringLiteral("claude"), QStringLiteral("codex")};
        QTest::newRow("claude alone, even with codex") << "claude" << false << both << chatGPT << "claude"
                                                       << "Claude Code ready";
        // With the fallback on, claude becomes a subscription provider in all three rows, whether
        // codex is ready, missing or signed in otherwise. Only the status line tells them apart.
        QTest::newRow("claude, fallback to codex")
            << "claude" << true << both << chatGPT << "subscription Claude automatic"
            << "Claude ready";
        QTest::newRow("claude, fallback without codex")
            << "claude" << true << QStringList{QStringLiteral("claude")} << chatGPT << "subscription Claude automatic"
            << "⚠️ Claude selected; other subscription is not ready";
        QTest::newRow("claude, fallback to codex signed in otherwise")
            << "claude" << true << both << apiKey << "subscription Claude automatic"
            << "⚠️ Claude selected; other subscription is not ready";
        QTest::newRow("claude missing") << "claude" << false << QStringList{QStringLiteral("codex")} << chatGPT
                                        << "none"
                                        << "⚠️ Claude CLI not found";
        // Codex comes as a subscription provider even without the fallback; it then merely lacks
        // "automatic". Claude without the fallback is a plain bridge.
        QTest::newRow("codex without fallback")
            << "codex" << false << QStringList{QStringLiteral("codex")} << chatGPT << "subscription Codex"
            << "Codex ready";
        QTest::newRow("codex, fallback to claude")
            << "codex" << true << both << chatGPT << "subscription Codex automatic"
            << "Codex ready";
        // The fallback does not stand in for a first choice that cannot start: claude is there and
        // the fallback is on, yet nothing is built. The same holds in the next row, where codex is
        // signed in with an API key. For claude as first choice, that sign-in was only worth a
        // warning.
        QTest::newRow("codex missing, claude there")
            << "codex" << true << QStringList{QStringLiteral("claude")} << chatGPT << "none"
            << "⚠️ Codex CLI not found";
        QTest::newRow("codex signed in otherwise") << "codex" << true << both << apiKey << "none"
                                                   << "⚠️ Sign in to Codex with ChatGPT to use your subscription";
        QTest::newRow("jcode") << "jcode" << false << QStringList{QStringLiteral("jcode")} << chatGPT << "jcode"
                               << "Jcode ready";
        // Agrees with the pane, whose endpoint label for an unknown value is also the jcode one.
        QTest::newRow("unknown value is jcode")
            << "gemini" << false << QStringList{QStringLiteral("jcode")} << chatGPT << "jcode"
            << "Jcode ready";
        QTest::newRow("jcode missing") << "jcode" << false << both << chatGPT << "none"
                                       << "⚠️ Jcode not found";
        QTest::newRow("jcode-acp missing") << "jcode-acp" << false << both << chatGPT << "none"
                                           << "⚠️ Jcode not found (ACP) — Settings → AI Provider";
        QTest::newRow("endpoint without address") << "openai" << false << both << chatGPT << "none"
                                                  << "⚠️ Set your AI endpoint — Settings → AI Provider";
    }
    void eachChoiceBuildsItsBackEnd()
    {
        QFETCH(QString, choice);
        QFETCH(bool, fallback);
        QFETCH(QStringList, tools);
        QFETCH(QByteArray, codexLogin);
        QFETCH(QString, provider);
        QFETCH(QString, status);
        // Comes before the set-up starts, since the set-up finds its tools through the path set
        // here.
        provideTools(tools);
        test::FakeTool codex(QStringLiteral("codex"));
        // Written for each row, whether or not codex is among its tools. Building the file with
        // QJsonDocument takes care of escaping the line break at the end of the answer.
        codex.write(QStringLiteral("login.json"),
                    QJsonDocument(QJsonObject{{QStringLiteral("stdout"), QString::fromUtf8(codexLogin)}}).toJson());
        test::FakeTool claude(QStringLiteral("claude"));
        test::FakeTool jcode(QStringLiteral("jcode"));
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        configure(store, choice, fallback);

        fixture.await(providerSetup::setupProvider(&store));

        QCOMPARE(kindOfProvider(store.aiProvider()), provider);
        // The provider is settled once the set-up has been awaited, but the check behind the final
        // status line may still be running. Hence only this comparison is retried.
        QTRY_COMPARE(store.state().statusLine(), status);
    }

    // Settings that could not be read leave the first choice: the user hears that the settings
    // are the matter, not that a tool they may never have chosen is missing.
    void unreadableSettingsAreNamedNotAMissingTool()
    {
        // Claude is left out, so a set-up for it would have a missing tool to report. The test
        // wants the unreadable settings named instead.
        provideTools(QStringList{QStringLiteral("codex")});
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString settings = Defaults::standard().filePath();
        QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
        // Spoilt only after the fixture has built its store, with bytes that cannot be parsed as
        // JSON.
        test::writeFile(settings, "\x01\x02 not json");
        // Also runs when a check below ends the test early. Left behind, the file would make the
        // settings unreadable for later tests.
        const auto restore = qScopeGuard([&settings] { QFile::remove(settings); });
        fixture.await(providerSetup::setupProvider(&store));
        QCOMPARE(kindOfProvider(store.aiProvider()), QStringLiteral("none"));
        const QString status = store.state().statusLine();
        // Only the beginning is compared; the reason that follows the bracket is left open.
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ No AI provider set up: the settings could not be read (")),
                 qPrintable(status));
    }

    // The check runs on after the set-up: its good news replaces only its own "Checking …"
    // line, never what the status line said meanwhile.
    void aLateReadyLeavesWhatWasSaidMeanwhile()
    {
        provideTools(QStringList{QStringLiteral("claude")});
        test::FakeTool claude(QStringLiteral("claude"));
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        configure(store, QStringLiteral("claude"), false);
        fixture.await(providerSetup::setupProvider(&store));
        // Nothing that runs the event loop may come between the await and this comparison: the
        // answer arrives as a queued call and would replace this line.
        QCOMPARE(store.state().statusLine(), QStringLiteral("Checking Claude Code…"));
        store.reportFailure(lcStore(), QStringLiteral("1 error: atlas: model down"));
        // The fake tool's call log shows that the check really ran. Without this wait the test
        // could pass simply because no answer had been on its way yet.
        QTRY_VERIFY(QFile(claude.folder() + QStringLiteral("/calls.jsonl")).size() > 0);
        // The answer reaches the store from the I/O pool as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        // The failure was reported without a mark; the sign in front comes from statusLine().
        QCOMPARE(store.state().statusLine(), QStringLiteral("⚠️ 1 error: atlas: model down"));
    }

    void anUnchangedConfigurationKeepsTheBackEnd()
    {
        provideTools(QStringList{QStringLiteral("jcode")});
        test::FakeTool jcode(QStringLiteral("jcode"));
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        configure(store, QStringLiteral("jcode"), false);
        fixture.await(providerSetup::setupProvider(&store));
        // Holding on to the first provider keeps it alive, so a newly built one cannot get the
        // same address and pass the comparison below.
        const auto first = store.aiProvider();
        QVERIFY(first);
        // A marker: a second set-up that did more than keep the provider would put a line of its
        // own in its place.
        store.reportStatus(lcStore(), QStringLiteral("left alone"));

        fixture.await(providerSetup::setupProvider(&store));
        QCOMPARE(store.aiProvider(), first);
        QCOMPARE(store.state().statusLine(), QStringLiteral("left alone"));
    }

    void aSetUpThatFoundNothingStartsOver()
    {
        // An empty list still creates a folder and points the path at it, so no tool from an
        // earlier test can be found.
        provideTools(QStringList{});
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        configure(store, QStringLiteral("claude"), false);
        fixture.await(providerSetup::setupProvider(&store));
        QCOMPARE(store.state().statusLine(), QStringLiteral("⚠️ Claude CLI not found"));

        provideTools(QStringList{QStringLiteral("claude")});
        test::FakeTool claude(QStringLiteral("claude"));
        // The configuration is the same as in the first run; only the tools have changed. An
        // unchanged configuration is therefore no reason to skip the set-up while there is no
        // provider to keep.
        fixture.await(providerSetup::setupProvider(&store));
        QCOMPARE(kindOfProvider(store.aiProvider()), QStringLiteral("claude"));
    }

    // The store knows when a set-up has ended without a provider.
    void aSetUpThatFoundNothingHasSettled()
    {
        provideTools(QStringList{});
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        // This test starts the set-up through the store, so the hook has to be installed first.
        // The others call providerSetup::setupProvider directly.
        providerSetup::installOn(store);
        configure(store, QStringLiteral("claude"), false);
        // Looked at before the set-up as well, since a flag that was true from the start would
        // pass the later check.
        QVERIFY(!store.providerSettled());
        fixture.await(store.setupProvider());
        // Settled means ended, not successful: the flag is true while the provider is null.
        QVERIFY(store.providerSettled());
        QVERIFY(!store.aiProvider());
    }

    void turningTheFallbackOnRebuildsWithASubscriptionOnlyClaude()
    {
        provideTools(QStringList{QStringLiteral("claude")});
        test::FakeTool claude(QStringLiteral("claude"));
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        configure(store, QStringLiteral("claude"), false);
        fixture.await(providerSetup::setupProvider(&store));
        QCOMPARE(kindOfProvider(store.aiProvider()), QStringLiteral("claude"));

        // Choice and tools stay the same and only the fallback changes, so a keep test that looked
        // at the choice alone would leave the plain bridge in place.
        configure(store, QStringLiteral("claude"), true);
        fixture.await(providerSetup::setupProvider(&store));
        QCOMPARE(kindOfProvider(store.aiProvider()), QStringLiteral("subscription Claude automatic"));
    }

    // A slow look-up must not install a back end the user has switched away from meanwhile.
    void aChoiceChangedDuringTheWaitWins_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("switchedTo");
        QTest::newRow("jcode, then claude") << "jcode"
                                            << "claude";
        QTest::newRow("jcode-acp, then jcode") << "jcode-acp"
                                               << "jcode";
        QTest::newRow("codex, then jcode") << "codex"
                                           << "jcode";
        // The test turns the fallback on for all rows. For claude this adds the question whether
        // codex is ready, and with it a wait during which the choice can change.
        QTest::newRow("claude with fallback, then codex") << "claude"
                                                          << "codex";
    }
    void aChoiceChangedDuringTheWaitWins()
    {
        QFETCH(QString, choice);
        QFETCH(QString, switchedTo);
        // All three tools are there, so a result of "none" cannot come from a missing tool.
        provideTools(QStringList{QStringLiteral("claude"), QStringLiteral("codex"), QStringLiteral("jcode")});
        test::FakeTool codex(QStringLiteral("codex"));
        test::FakeTool jcode(QStringLiteral("jcode"));
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        configure(store, choice, true);
        store.reportStatus(lcStore(), QStringLiteral("before"));

        // A QCoro task starts at once and runs to its first suspension within this call. The
        // choice then changes before the event loop can resume it.
        QCoro::Task<> pending = providerSetup::setupProvider(&store);
        configure(store, switchedTo, true); // while the look-up runs
        fixture.await(std::move(pending));

        // The result is "none" and not the back end switched to: an overtaken set-up installs
        // nothing and says nothing, and this test does not start a second one for the new choice.
        QCOMPARE(kindOfProvider(store.aiProvider()), QStringLiteral("none"));
        QCOMPARE(store.state().statusLine(), QStringLiteral("before"));
    }

    void theAcpAgentIsProbed()
    {
        // No FakeTool is needed here, as the linked agent itself answers the probe.
        provideTools(QMap<QString, QString>{{QStringLiteral("jcode"), QStringLiteral("acp/fake-acp-agent")}});
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        configure(store, QStringLiteral("jcode-acp"), false);
        // Attached before the set-up starts, because the "Checking …" line may already be replaced
        // by the time the status line is read.
        test::StatusLog log(store);

        fixture.await(providerSetup::setupProvider(&store));

        QCOMPARE(kindOfProvider(store.aiProvider()), QStringLiteral("acp"));
        QTRY_COMPARE(store.state().statusLine(), QStringLiteral("Jcode (ACP) ready ✅"));
        QCOMPARE(log.lines().first(), QStringLiteral("Checking Jcode (ACP)…"));
        // The comparison above has settled the type, and QCOMPARE would have ended the test on a
        // mismatch, so the pointer is used without a check.
        auto acp = std::dynamic_pointer_cast<ACPBridge>(store.aiProvider());
        QCOMPARE(acp->args(),
                 QStringList({QStringLiteral("acp"), QStringLiteral("--provider"), QStringLiteral("deepseek"),
                              QStringLiteral("--no-update")}));
    }

    // The keychain may wait for an unlock prompt: the set-up asks it without holding up the
    // GUI thread, and builds the endpoint with the key it answered.
    void theKeyIsReadOffTheGuiThread()
    {
        // Kept under its own type, so that open() and askedOn() stay within reach after the
        // installation.
        auto slow = std::make_shared<ProviderSetupSlowKeychain>();
        // Only read() waits at the gate, so the key can be stored while it is shut.
        QVERIFY(slow->write(OpenAIKeychain::item(), "sk-slow"));
        Keychain::install(slow);
        // A remembered key would be answered without asking the keychain, and askedOn() would stay
        // null.
        OpenAIKeychain::resetCache();
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.changeConfig([](WibbeltConfig& config) {
            config.aiProvider = QStringLiteral("openai");
            config.openAIEndpoint = QStringLiteral("http://127.0.0.1:1/v1");
            config.openAIModel = QStringLiteral("m");
        });

        QCoro::Task<> pending = providerSetup::setupProvider(&store);
        slow->open(); // only now: a read on this thread would have waited for it in vain
        fixture.await(std::move(pending));
        // Checked first, because null differs from the current thread too and would pass the next
        // line without a read having taken place.
        QVERIFY(slow->askedOn());
        QVERIFY(slow->askedOn() != QThread::currentThread());

        const auto endpoint = std::dynamic_pointer_cast<OpenAICompatibleBridge>(store.aiProvider());
        QVERIFY(endpoint);
        // The signature is made from address, model and key, so a bridge built without the key
        // from the keychain would not match.
        QCOMPARE(endpoint->signature(),
                 OpenAICompatibleBridge::signature(QStringLiteral("http://127.0.0.1:1/v1"), QStringLiteral("m"),
                                                   QStringLiteral("sk-slow")));
        Keychain::install(std::make_shared<MemoryKeychain>());
        OpenAIKeychain::resetCache();
    }

    void anUnreachableEndpointKeepsTheBridgeAndSaysWhy()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.changeConfig([](WibbeltConfig& config) {
            config.aiProvider = QStringLiteral("openai");
            config.openAIEndpoint = QStringLiteral("http://127.0.0.1:1/v1");
            config.openAIModel = QStringLiteral("m");
        });
        test::StatusLog log(store);

        fixture.await(providerSetup::setupProvider(&store));

        QCOMPARE(kindOfProvider(store.aiProvider()), QStringLiteral("openai"));
        // Taken from the log, since the failure may have replaced this line in the store by now.
        QCOMPARE(log.lines().first(), QStringLiteral("Checking your AI endpoint…"));
        // Only the beginning is fixed; the reason that follows depends on the system's network
        // error.
        QTRY_VERIFY(store.state().statusLine().startsWith(QStringLiteral("⚠️ AI endpoint: ")));
        // Asked again once the failure has come in. The first look may have been earlier than the
        // answer, so only this one shows that a failed check leaves the bridge in the store.
        QVERIFY(store.aiProvider());
    }

    void theKeepTestComparesKindAndEndpointIdentity_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("kept");
        // Each later row changes one value against this one, so a failing row names the part of
        // the comparison that went wrong.
        QTest::newRow("same endpoint") << "openai"
                                       << "m"
                                       << "k" << true;
        QTest::newRow("other model") << "openai"
                                     << "n"
                                     << "k" << false;
        QTest::newRow("other key") << "openai"
                                   << "m"
                                   << "other" << false;
        // The endpoint's address, model and key still match here; the choice alone has to be
        // enough to give up the bridge.
        QTest::newRow("other choice") << "jcode"
                                      << "m"
                                      << "k" << false;
    }
    void theKeepTestComparesKindAndEndpointIdentity()
    {
        QFETCH(QString, choice);
        QFETCH(QString, model);
        QFETCH(QString, key);
        QFETCH(bool, kept);
        // The constructor takes the key before the model, while signature() takes the model before
        // the key. With key "k" and model "m" this bridge matches the first row of the table.
        const OpenAICompatibleBridge bridge(QStringLiteral("http://127.0.0.1:9/v1"), QStringLiteral("k"),
                                            QStringLiteral("m"), 300);
        WibbeltConfig config;
        config.aiProvider = choice;
        config.openAIEndpoint = QStringLiteral("http://127.0.0.1:9/v1");
        config.openAIModel = model;
        // The key is passed beside the configuration, which does not hold it. keeps() only
        // compares, so a bridge on the stack and no store will do.
        QCOMPARE(providerSetup::keeps(&bridge, config, key), kept);
    }
};

TAVRIN_TEST(ProviderSetupTest)
#include "ProviderSetupTest.moc"
