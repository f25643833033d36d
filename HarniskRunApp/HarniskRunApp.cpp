/*
 * Builds the kit in one go, keeps it in a function-local slot and passes errors on to its catcher.
 * The bucket, loggers and report service are shared pointers, so the same objects serve the
 * catcher and the work queued here. The observer doubles as the context object of each queued
 * call, which ties those calls to its thread and its lifetime. Call configure() first: until then
 * shared() gives null and there is no kit to report to.
 */
#include "HarniskRunApp/HarniskRunApp.h"

#include "HarniskRunApp/Bridge/DebugServer.h"
#include "HarniskRunApp/BugReportService.h"
#include "HarniskRunApp/CrashFile.h"
#include "HarniskRunApp/CrashRecords.h"
#include "HarniskRunApp/ErrorBucket.h"
#include "HarniskRunApp/ErrorConsoleLogger.h"
#include "HarniskRunApp/ErrorFileLogger.h"
#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/KitFiles.h"
#include "HarniskRunApp/RunAppLog.h"
#include "common/RunOnIoPool.h"

#include <QMetaObject>

namespace tavrin::runapp {

namespace {

// Gives null when file logging is off, and the kit then runs without a file logger. Otherwise the
// logger comes back already initialized.
std::shared_ptr<ErrorFileLogger> makeFileLogger(const HarniskRunAppConfig& config)
{
    if (!config.logToFile)
        return nullptr;
    auto logger = std::make_shared<ErrorFileLogger>(config.logFilePath.value_or(ErrorFileLogger::defaultFilePath()),
                                                    ErrorFileLogger::defaultMaxFileSize);
    logger->initialize();
    return logger;
}

// Needs both the switch and a sink: with bugReportingEnabled true but no endpoint, chat or
// forwarder the result is still null, so users of the service have to check for it.
std::shared_ptr<BugReportService> makeBugReportService(const HarniskRunAppConfig& config)
{
    if (!config.bugReportingEnabled || !config.hasBugReportingSink())
        return nullptr;
    return BugReportService::create(config, kitfiles::bugReportQueuePath());
}

} // namespace

// The slot is a function-local static, so it exists from the first call, whichever caller comes
// first, and starts out empty. It returns a reference to the pointer itself so that configure()
// can fill it.
std::unique_ptr<HarniskRunApp>& HarniskRunApp::sharedSlot()
{
    static std::unique_ptr<HarniskRunApp> kit;
    return kit;
}

HarniskRunApp& HarniskRunApp::configure(const HarniskRunAppConfig& config, ErrorCallback onError)
{
    std::unique_ptr<HarniskRunApp>& kit = sharedSlot();
    // On a repeated call both the new config and the new onError are ignored.
    if (kit)
        return *kit;
    auto bucket = std::make_shared<ErrorBucket>(config.deduplicationWindow, config.maxLoggedErrors);
    // The observer gets the same bucket that the catcher receives below, so both work on one set
    // of entries.
    auto observer = std::make_unique<ErrorObserver>(bucket);
    auto consoleLogger = std::make_shared<ErrorConsoleLogger>(lcRunApp(), config.burstThreshold);
    auto fileLogger = makeFileLogger(config);
    // The crash file's path is set up before the handlers go in below and before
    // startBackgroundWork() asks for it.
    crashfile::setup(kitfiles::crashFilePath());
    auto bugReportService = makeBugReportService(config);
    // The constructor is private, which rules out std::make_unique. Filling the slot before
    // installHandlers() means shared() already finds the kit once the handlers are active.
    kit.reset(new HarniskRunApp(config, std::move(bucket), std::move(observer), std::move(consoleLogger),
                                std::move(fileLogger), std::move(bugReportService), std::move(onError)));
    crashfile::installHandlers();
    kit->startBackgroundWork();
    return *kit;
}

HarniskRunApp& HarniskRunApp::configure(const HarniskRunAppConfig& config, const DebugProviders& providers,
                                        ErrorCallback onError)
{
    Q_UNUSED(providers) // requests reach the providers through the application's own server
    return configure(config, std::move(onError));
}

HarniskRunApp* HarniskRunApp::shared()
{
    return sharedSlot().get();
}

// Members initialize in the order the header declares them, and m_catcher must stay last: it is
// built from the other members, the parameters having been moved from by then. Destruction runs in
// reverse, so the catcher goes before the observer it refers to.
HarniskRunApp::HarniskRunApp(HarniskRunAppConfig config, std::shared_ptr<ErrorBucket> bucket,
                             std::unique_ptr<ErrorObserver> observer, std::shared_ptr<ErrorConsoleLogger> consoleLogger,
                             std::shared_ptr<ErrorFileLogger> fileLogger,
                             std::shared_ptr<BugReportService> bugReportService, ErrorCallback onError)
    : m_config(std::move(config)),
      m_bucket(std::move(bucket)),
      m_observer(std::move(observer)),
      m_consoleLogger(std::move(consoleLogger)),
      m_fileLogger(std::move(fileLogger)),
      m_bugReportService(std::move(bugReportService)),
      m_catcher(std::make_unique<ErrorCatcher>(m_bucket, *m_observer, m_consoleLogger, m_fileLogger, m_bugReportService,
                                               std::move(onError)))
{
}

// Defined here because the header only forward-declares ErrorObserver, and std::unique_ptr needs
// the complete type to delete it.
HarniskRunApp::~HarniskRunApp() = default;

void HarniskRunApp::report(const ReportedError& error, std::optional<QString> diagnostics)
{
    // The observer is the catcher's companion on the GUI thread: a report still queued when
    // the kit goes is dropped with it.
    QMetaObject::invokeMethod(
        m_observer.get(),
        [catcher = m_catcher.get(), error, diagnostics = std::move(diagnostics)] {
            // Runs later in the event loop, so the lambda owns copies of the error and
            // diagnostics; the caller's objects may be gone by then.
            catcher->handleError(error, ErrorSource::manual, diagnostics);
        },
        Qt::QueuedConnection);
}

// Type and text are read out before returning, as the exception itself may not outlive the
// caller's catch block.
void HarniskRunApp::report(const std::exception& error, std::optional<QString> diagnostics)
{
    report(ReportedError::from(error), std::move(diagnostics));
}

DebugServer* HarniskRunApp::debugServer() const
{
    return m_debugServer.get();
}

void HarniskRunApp::installDebugServer(DebugServer* server)
{
    m_debugServer = server;
}

// On the event loop, once configure() has returned: the service's first drain, then the crash
// records of the previous run, read and handed on by a worker.
void HarniskRunApp::startBackgroundWork() const
{
    QMetaObject::invokeMethod(
        m_observer.get(),
        [service = m_bugReportService, console = m_consoleLogger] {
            if (service)
                service->start();
            const std::optional<QString> crashFile = crashfile::path();
            if (!crashFile)
                return;
            // The worker holds its own shared references to service and console, so both outlast
            // the read even if the kit goes first. The service may be null here and is passed on
            // as a null pointer.
            startOnIoPool(
                [path = *crashFile, service, console] { recoverPreviousCrashes(path, *console, service.get()); });
        },
        Qt::QueuedConnection);
}

} // namespace tavrin::runapp
