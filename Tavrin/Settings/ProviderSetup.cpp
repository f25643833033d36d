/*
 * Brings the store's AI back end in line with the configuration. setupProvider() stops when
 * keeps() accepts the back end in place; otherwise it clears it and hands over to the set-up for
 * the chosen kind. Slow questions go to the I/O pool, and after each such wait the store pointer
 * is tested before it is used again. Claude without fallback, the endpoint and the ACP agent are
 * installed first and checked afterwards by coroutines nobody awaits, so a failed check changes
 * the status line but leaves the back end installed.
 */
#include "Tavrin/Settings/ProviderSetup.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/AI/CodexBridge.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/AI/JcodeBridge.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/AI/OpenAIKeychain.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/Defaults.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/ToolLocator.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>

#include <functional>

namespace tavrin::providerSetup {

namespace {

using Choice = SubscriptionProvider::Choice;

constexpr int endpointTimeoutSeconds = 300;

void log(QtMsgType type, const QString& text)
{
    WibbeltLogger::write(lcStore(), type, text);
}

// A check that runs on after the set-up tells its good news only in place of its own
// "Checking …" line: what the status line said meanwhile (a scan's end, an error) stays.
void reportReady(WibbeltStore& store, const QString& checking, const QString& ready)
{
    if (store.state().statusLine() == checking)
        store.reportStatus(lcStore(), ready);
}

// reportReady() finds its own line by comparing the whole text, so the set-up and its later check
// must pass the same words here; otherwise the good news would never appear.
QString checkingText(const QString& what)
{
    return QStringLiteral("Checking ") + what + QStringLiteral("…");
}

// Whether a set-up that started for `kind` with `fallbackAtStart` may still install its result.
bool stillConfigured(const WibbeltStore& store, Kind kind, std::optional<bool> fallbackAtStart = std::nullopt)
{
    // Without a fallback value only the kind is compared. With one, a switch flipped during the
    // wait counts as a change too: a check started with false is dropped once the configuration
    // says true.
    const WibbeltConfig& config = store.state().config;
    return kindOf(config.aiProvider) == kind && (!fallbackAtStart || config.subscriptionFallback == *fallbackAtStart);
}

// Claude Code's limit readings decide; Codex keeps none yet, so it is never used up.
bool defaultExhausted(Choice choice)
{
    if (choice == Choice::codex)
        return false;
    // One instant serves both the reading and the judgement, so the two cannot disagree about what
    // has already expired.
    const QDateTime now = dates::now();
    return SubscriptionProvider::readingsExhausted(ClaudeUsage::readLimits(now), now);
}

// Called on the requesting thread; the status line changes on the GUI thread, if the store is
// still there.
SubscriptionProvider::SwitchedCallback switchNotice(const QPointer<WibbeltStore>& store)
{
    return [store](Choice left, Choice taken) {
        const QString text = choiceName(left) + QStringLiteral(" limit reached — using ") + choiceName(taken);
        // The store pointer is tested inside the queued call and not before it, because the store
        // may go between posting and running. With Claude left for Codex the line reads "Claude
        // limit reached — using Codex".
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [store, text] {
                if (store)
                    store->reportStatus(lcStore(), text);
            },
            Qt::QueuedConnection);
    };
}

// The parameters are taken by value because the caller drops the task and returns while the check
// still runs; references to its locals would dangle after the first wait.
QCoro::Task<> claudeLoginCheck(QPointer<WibbeltStore> store, QString claudePath)
{
    const std::function<bool()> ask = [claudePath] { return ClaudeCodeCLI::isLoggedIn(claudePath); };
    const bool loggedIn = co_await runOnIoPool(ask);
    // This check is started only with the fallback off, hence the false: turning the fallback on,
    // or choosing another provider, makes its answer obsolete and it ends without a word.
    if (!store || !stillConfigured(*store, Kind::claude, false))
        co_return;
    const QString notSignedIn = QString::fromUtf8(ClaudeCodeCLI::CLIError::notLoggedIn().what());
    if (loggedIn)
        reportReady(*store, checkingText(QStringLiteral("Claude Code")), QStringLiteral("Claude Code ready"));
    else
        store->reportFailure(lcStore(), notSignedIn);
}

QCoro::Task<> endpointCheck(QPointer<WibbeltStore> store, std::shared_ptr<OpenAICompatibleBridge> bridge)
{
    // The lambda shares ownership of the bridge, so the bridge outlives the request even if the
    // store has been given another provider meanwhile.
    const std::function<QStringList()> list = [bridge] { return bridge->models(); };
    std::optional<QStringList> models;
    QString failure;
    try {
        models = co_await runOnIoPool(list);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!store)
        co_return;
    // Holds the request's own error until a list has arrived; a list that came back replaces it
    // with the complaint about the model.
    QString problem = QStringLiteral("AI endpoint: ") + failure;
    bool ready = false;
    if (models) {
        const QString model = store->state().config.openAIModel;
        // Only a named model missing from a non-empty list fails. With "m1" configured, the list
        // {m2} is a problem, while an empty list says nothing about the model and passes, as does
        // an empty model name.
        ready = model.isEmpty() || models->isEmpty() || models->contains(model);
        problem = QStringLiteral("Model “") + model + QStringLiteral("” not offered by your AI endpoint");
    }
    if (!ready) {
        store->reportFailure(lcStore(), problem);
        co_return;
    }
    const QString status = QStringLiteral("AI endpoint ready");
    reportReady(*store, checkingText(QStringLiteral("your AI endpoint")), status);
    log(QtInfoMsg, QStringLiteral("OpenAI-compatible endpoint: ") + status);
}

void setUpEndpoint(WibbeltStore& store, const std::optional<QString>& apiKey)
{
    const WibbeltConfig& config = store.state().config;
    std::shared_ptr<OpenAICompatibleBridge> bridge;
    try {
        bridge = std::make_shared<OpenAICompatibleBridge>(config.openAIEndpoint, apiKey, config.openAIModel,
                                                          endpointTimeoutSeconds);
    } catch (const OpenAICompatibleBridge::BridgeError&) {
        // Nothing is installed on this path. setupProvider() has already cleared the old back end,
        // so the store stays without one until a later set-up succeeds.
        store.reportFailure(lcStore(), QStringLiteral("Set your AI endpoint — Settings → AI Provider"));
        return;
    }
    store.setAIProvider(bridge);
    store.reportStatus(lcStore(), checkingText(QStringLiteral("your AI endpoint")));
    endpointCheck(QPointer<WibbeltStore>(&store), bridge); // runs on; its result lands on the status line
}

// Builds both subscriptions' bridges where their tools are found, but only the chosen one is
// required. The first use of the store needs no test: the caller has just made it, and a QCoro
// task runs at once up to its first wait.
QCoro::Task<> setUpSubscription(QPointer<WibbeltStore> store, Choice primaryChoice)
{
    const bool codexChosen = primaryChoice == Choice::codex;
    // Remembered so that the test after the wait can tell whether the user flipped the switch in
    // between.
    const bool fallbackAtStart = store->state().config.subscriptionFallback;
    std::shared_ptr<ClaudeBridge> claude;
    if (const auto claudePath = ClaudeCodeCLI::discover())
        claude = std::make_shared<ClaudeBridge>(*claudePath, codexChosen || fallbackAtStart);
    const auto codexPath = ToolLocator::locate(QStringLiteral("codex"), ToolLocator::searchPaths());
    std::shared_ptr<CodexBridge> codex;
    if (codexPath)
        codex = std::make_shared<CodexBridge>(*codexPath);

    const bool primaryFound = codexChosen ? bool(codex) : bool(claude);
    if (!primaryFound) {
        // Settings that could not be read leave the first choice, which the user may never have
        // made: what is missing is the settings, not that tool.
        if (const std::optional<QString> unreadable = Defaults::standard().readProblem())
            store->reportFailure(lcStore(),
                                 QStringLiteral("No AI provider set up: the settings could not be read (") + *unreadable
                                     + u')');
        else
            store->reportFailure(lcStore(), choiceName(primaryChoice) + QStringLiteral(" CLI not found"));
        co_return;
    }
    // Claude alone goes in without a SubscriptionProvider around it, and keeps() accepts the bare
    // bridge for exactly this configuration. The login is asked afterwards, so the back end is in
    // place before the answer.
    if (!codexChosen && !fallbackAtStart) {
        store->setAIProvider(claude);
        store->reportStatus(lcStore(), checkingText(QStringLiteral("Claude Code")));
        claudeLoginCheck(store, claude->claudePath()); // runs on; its result lands on the status line
        co_return;
    }
    // Stays false when Codex was not found. For Codex as the choice a missing ChatGPT login ends
    // the set-up; for Codex as the fallback it only leaves the fallback out.
    bool chatGPTLogin = false;
    if (codexPath) {
        const std::function<bool()> ask = [path = *codexPath] { return CodexCLI::usesChatGPTLogin(path); };
        chatGPTLogin = co_await runOnIoPool(ask);
        // A change while the question was open has started a set-up of its own.
        if (!store || !stillConfigured(*store, codexChosen ? Kind::codex : Kind::claude, fallbackAtStart))
            co_return;
    }
    if (codexChosen && !chatGPTLogin) {
        store->reportFailure(lcStore(), QStringLiteral("Sign in to Codex with ChatGPT to use your subscription"));
        co_return;
    }
    // Still equal to fallbackAtStart, since a change during the wait has already ended this
    // set-up.
    const bool automatic = store->state().config.subscriptionFallback;
    std::shared_ptr<AIProvider> fallback;
    // Codex falls back to the Claude bridge, which is null if that tool was not found; whether
    // Claude is signed in is not asked here. Claude falls back to Codex only with a ChatGPT login.
    if (automatic && codexChosen)
        fallback = claude;
    else if (automatic && chatGPTLogin)
        fallback = codex;
    // The two bridge pointers have no common type, so one branch is converted to the base pointer
    // for the conditional to compile.
    const std::shared_ptr<AIProvider> primary = codexChosen ? std::shared_ptr<AIProvider>(codex) : claude;
    store->setAIProvider(std::make_shared<SubscriptionProvider>(primaryChoice, primary, fallback, automatic,
                                                                switchNotice(store), defaultExhausted));
    const QString name = choiceName(primaryChoice);
    // With the fallback wanted but not available, the provider above is installed all the same and
    // serves the chosen subscription alone; only the message turns into a failure.
    if (!automatic || fallback)
        store->reportStatus(lcStore(), name + QStringLiteral(" ready"));
    else
        store->reportFailure(lcStore(), name + QStringLiteral(" selected; other subscription is not ready"));
}

QCoro::Task<> setUpJcode(QPointer<WibbeltStore> store, Kind kind)
{
    // The look-up may ask a login shell, so it runs off the GUI thread.
    const std::function<std::optional<QString>()> discover = [] { return JcodeBridge::discoverJcode(); };
    const std::optional<QString> found = co_await runOnIoPool(discover);
    // The user may have picked another back end meanwhile; its own set-up decides then.
    if (!store || !stillConfigured(*store, kind))
        co_return;
    // Read after the look-up, so a model picked during the wait is the one used.
    const QString model = store->state().config.jcodeModel;
    if (kind == Kind::jcodeAcp) {
        if (!found) {
            store->reportFailure(lcStore(), QStringLiteral("Jcode not found (ACP) — Settings → AI Provider"));
            co_return;
        }
        const QStringList arguments{QStringLiteral("acp"), QStringLiteral("--provider"),
                                    JcodeBridge::providerFor(model), QStringLiteral("--no-update")};
        auto bridge = std::make_shared<ACPBridge>(*found, arguments, model);
        store->setAIProvider(bridge);
        store->reportStatus(lcStore(), checkingText(QStringLiteral("Jcode (ACP)")));
        // The label has to be "Jcode": the probe adds " (ACP)" to it and so arrives at the same
        // "Checking …" line as the one just reported.
        acpHealthProbe(store, bridge, QStringLiteral("Jcode")); // runs on; sets its own status
        co_return;
    }
    if (!found) {
        store->reportFailure(lcStore(), QStringLiteral("Jcode not found"));
        co_return;
    }
    auto bridge = std::make_shared<JcodeBridge>(*found);
    store->setAIProvider(bridge);
    bridge->prewarm(model);
    store->reportStatus(lcStore(), QStringLiteral("Jcode ready"));
}

} // namespace

bool keeps(const AIProvider* current, const WibbeltConfig& config, const std::optional<QString>& apiKey)
{
    if (!current)
        return false;
    const Kind kind = kindOf(config.aiProvider);
    switch (kind) {
    case Kind::claude:
    case Kind::codex: {
        // A bare ClaudeBridge fits only while the fallback is off. Once it is switched on, the
        // cast to SubscriptionProvider below yields null for that bridge and the set-up runs
        // again.
        if (kind == Kind::claude && !config.subscriptionFallback && dynamic_cast<const ClaudeBridge*>(current))
            return true;
        const auto* subscription = dynamic_cast<const SubscriptionProvider*>(current);
        const Choice choice = kind == Kind::codex ? Choice::codex : Choice::claude;
        // The fallback flag is compared as well as the choice, because it is fixed when the
        // SubscriptionProvider is built.
        return subscription && subscription->preferred() == choice
            && subscription->automatic() == config.subscriptionFallback;
    }
    case Kind::openai: {
        const auto* endpoint = dynamic_cast<const OpenAICompatibleBridge*>(current);
        // The signature covers address, model and key, so a change to any of the three leads to a
        // new bridge.
        return endpoint
            && endpoint->signature()
            == OpenAICompatibleBridge::signature(config.openAIEndpoint, config.openAIModel, apiKey);
    }
    case Kind::jcodeAcp:
        return dynamic_cast<const ACPBridge*>(current) != nullptr;
    case Kind::jcode:
        break;
    }
    return dynamic_cast<const JcodeBridge*>(current) != nullptr;
}

QString choiceName(Choice choice)
{
    return choice == Choice::codex ? QStringLiteral("Codex") : QStringLiteral("Claude");
}

QCoro::Task<> setupProvider(QPointer<WibbeltStore> store)
{
    if (!store)
        co_return;
    // Only the endpoint's identity involves the key; the keychain is not asked for the others.
    // It may wait for the user (an unlock prompt), so it is asked off the GUI thread.
    std::optional<QString> key;
    if (kindOf(store->state().config.aiProvider) == Kind::openai) {
        std::function<std::optional<QString>()> read = [] { return OpenAIKeychain::read(); };
        try {
            key = co_await runOnIoPool(std::move(read));
        } catch (const std::exception&) {
            co_return; // the pool is gone: the program ends
        }
        if (!store)
            co_return;
    }
    // The choice as it stands now: a change while the keychain answered counts.
    const QString choice = store->state().config.aiProvider;
    const Kind kind = kindOf(choice);
    // If the user left the endpoint while the keychain answered, its key is not carried into
    // another provider's set-up.
    if (kind != Kind::openai)
        key.reset();
    // Has to come before the clearing below: a back end that still fits returns here, with neither
    // the provider nor the status line touched.
    if (keeps(store->aiProvider().get(), store->state().config, key))
        co_return;
    // Cleared before the new set-up starts, so that one that fails or is still waiting does not
    // leave the previous choice answering requests.
    store->setAIProvider(nullptr);
    log(QtInfoMsg, QStringLiteral("Setting up AI provider: ") + choice);
    if (kind == Kind::claude || kind == Kind::codex) {
        QCoro::Task<> subscription = setUpSubscription(store, kind == Kind::codex ? Choice::codex : Choice::claude);
        co_await subscription;
    } else if (kind == Kind::openai) {
        setUpEndpoint(*store, key);
    } else {
        QCoro::Task<> jcode = setUpJcode(store, kind);
        co_await jcode;
    }
}

void installOn(WibbeltStore& store)
{
    // The hook keeps a plain reference and makes a fresh QPointer on each call, so it must not be
    // called once the store is gone; a task already running notices that through its pointer.
    store.hooks().setProviderSetup([&store] { return setupProvider(QPointer<WibbeltStore>(&store)); });
}

QCoro::Task<> acpHealthProbe(QPointer<WibbeltStore> store, std::shared_ptr<ACPBridge> bridge, QString label)
{
    const std::function<QString()> check = [bridge] { return bridge->healthCheck(); };
    QString failure;
    bool healthy = false;
    try {
        // Health means that the check did not throw; the text it returns is not used.
        co_await runOnIoPool(check);
        healthy = true;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!store)
        co_return;
    if (healthy) {
        reportReady(*store, checkingText(label + QStringLiteral(" (ACP)")),
                    label + QStringLiteral(" (ACP) ready ") + statusText::successMark());
        log(QtInfoMsg, label + QStringLiteral(" ACP health check OK"));
    } else {
        // The status line gets the short text and the log the longer one. A failure is reported
        // without comparing the status line first, as reportReady() does for good news.
        store->reportFailure(lcStore(), label + QStringLiteral(" ACP: ") + failure,
                             label + QStringLiteral(" ACP health check failed: ") + failure, QtCriticalMsg);
    }
}

} // namespace tavrin::providerSetup
