/*
 * Keeps one process-wide record of the store, the application's hooks, the debug server and the
 * preview window, and hands it out through free functions. start() fills in the store and hooks,
 * sets up the kit with the providers and then, if a socket is named, opens the server on it. Until
 * start() has run, hooks() returns empty functions that must not be called, while store() falls
 * back to the shared store. The project lookups all end in ActionParameters::findProject.
 */
#include "Tavrin/Automation/AutomationBridge.h"

#include "HarniskRunApp/Bridge/DebugServer.h"
#include "HarniskRunApp/HarniskRunApp.h"
#include "Tavrin/Automation/AutomationLog.h"
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltNavigationProvider.h"
#include "Tavrin/Automation/WibbeltScreenshotProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Automation/WidgetTopologyProvider.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QWidget>

namespace tavrin::AutomationBridge {

namespace {

struct Bridge {
    WibbeltStore* store = nullptr;
    AppHooks hooks;
    // Both pointers are QPointers because Qt objects can be deleted elsewhere; they then read as
    // null instead of dangling.
    QPointer<DebugServer> server;
    QPointer<QWidget> preview;
};

Bridge& bridge()
{
    // Built on first use and kept until the program ends, so references handed out by hooks() stay
    // valid.
    static Bridge instance;
    return instance;
}

} // namespace

std::optional<quint16> parsePort(const QString& text)
{
    // Only ASCII digits after at most one sign; an empty text or a leading space does not match.
    static const QRegularExpression form(QStringLiteral("^([+-]?)([0-9]+)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = match.captured(2).toULongLong(&ok);
    // ok is false for digits too large for 64 bits. "+9333" gives 9333 and "-0" gives 0, while
    // "-1" and "65536" give nothing.
    if (!ok || value > 65535 || (match.captured(1) == QStringLiteral("-") && value != 0))
        return std::nullopt;
    return quint16(value);
}

runapp::HarniskRunAppConfig kitConfig(const QProcessEnvironment& environment)
{
    runapp::HarniskRunAppConfig config;
    config.deduplicationWindow = 2.0;
    config.maxLoggedErrors = 50;
    config.logToFile = false;
    config.logFilePath = std::nullopt;
    config.releaseScreenVariant = runapp::ReleaseScreenVariant::friendly;
    config.burstThreshold = 5;
    config.debugServerEnabled = true;
    // An unset or unreadable variable falls back quietly to the default port, so "70000" ends as
    // 9333.
    config.debugServerPort = parsePort(environment.value(QStringLiteral("WIBBELT_BRIDGE_PORT"))).value_or(defaultPort);
    config.debugServerName = QStringLiteral("Tavrin");
    config.bugReportingEnabled = false;
    config.bugReportEndpoint = std::nullopt;
    config.bugReportAPIKey = std::nullopt;
    config.bugReportEnvironment = std::nullopt;
    config.telegramBotToken = std::nullopt;
    config.telegramChatID = std::nullopt;
    config.telegramDisableNotification = true;
    config.sentryDSN = std::nullopt;
    config.bugReportForwarder = nullptr;
    return config;
}

void start(WibbeltStore& store, AppHooks hooks)
{
    Bridge& state = bridge();
    // A second call changes nothing: the first store and hooks stay. This holds even if the first
    // call opened no socket, since the store is set before that is tried.
    if (state.store)
        return;
    state.store = &store;
    state.hooks = std::move(hooks);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const runapp::HarniskRunAppConfig config = kitConfig(environment);
    const DebugProviders providers{
        std::make_shared<WibbeltStateProvider>(store), std::make_shared<WibbeltScreenshotProvider>(),
        std::make_shared<WibbeltNavigationProvider>(store), std::make_shared<WidgetTopologyProvider>(),
        std::make_shared<WibbeltActionProvider>(store)};
    // The kit is configured before the socket is looked at, so it has its providers even when no
    // server is made.
    runapp::HarniskRunApp& kit = runapp::HarniskRunApp::configure(config, providers);
    const QString socket = environment.value(QStringLiteral("WIBBELT_BRIDGE_SOCKET"));
    if (socket.isEmpty()) {
        qCInfo(lcAutomation).noquote() << QStringLiteral("Automation bridge on, without a socket");
        return;
    }
    // The application object owns the server, which is why nothing here deletes it once it
    // listens.
    auto* server = new DebugServer(config.debugServerPort, config.debugServerName.value_or(QString()), providers,
                                   QCoreApplication::instance());
    // listen() returns a text only on failure. The server is then deleted before it is stored or
    // given to the kit, so server() stays null.
    if (const std::optional<QString> problem = server->listen(socket)) {
        qCWarning(lcAutomation).noquote() << QStringLiteral("Automation bridge: no socket: ") + *problem;
        delete server;
        return;
    }
    state.server = server;
    // The kit's error events go to the same clients as the answers.
    kit.installDebugServer(server);
    qCInfo(lcAutomation).noquote() << QStringLiteral("Automation bridge listens at ") + socket;
}

DebugServer* server()
{
    return bridge().server.get();
}

const AppHooks& hooks()
{
    return bridge().hooks;
}

WibbeltStore& store()
{
    // The fallback lets project() and projectId() work before start() has run.
    return bridge().store ? *bridge().store : WibbeltStore::shared();
}

std::optional<FolderCache> findProject(const WibbeltStore& store, const QString& name)
{
    return ActionParameters::findProject(store, name);
}

std::optional<FolderCache> project(const QString& name)
{
    return findProject(store(), name);
}

std::optional<QUuid> projectId(const QString& name)
{
    const std::optional<FolderCache> found = project(name);
    return found ? std::optional(found->id) : std::nullopt;
}

QWidget* previewWindow()
{
    return bridge().preview.get();
}

void setPreviewWindow(QWidget* window)
{
    // Only the pointer changes hands; the previous window is not closed or deleted here.
    bridge().preview = window;
}

} // namespace tavrin::AutomationBridge
