#pragma once

// The run-time kit's one entry point. The application configures it once, on the GUI thread at
// start-up; from then on the kit catches and keeps its errors by itself:
//
//     runapp::HarniskRunApp::configure(config);
//     …
//     runapp::HarniskRunApp::shared()->report(error, QStringLiteral("while saving"));
//
// Configuration builds the bucket, the observer, the console logger and (when asked) the file
// logger, prepares the crash file, creates the bug-report service when reporting is on and has
// a sink, installs the crash handlers, and then, on the event loop, starts the service and reads
// back the crash records the previous run left. There is no teardown and no second
// configuration: a later call returns the first kit unchanged.

#include "HarniskRunApp/ErrorCatcher.h"
#include "HarniskRunApp/HarniskRunAppConfig.h"
#include "HarniskRunApp/ReportedError.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace tavrin {
class DebugServer;
struct DebugProviders;
} // namespace tavrin

namespace tavrin::runapp {

class BugReportService;
class ErrorBucket;
class ErrorConsoleLogger;
class ErrorFileLogger;
class ErrorObserver;

class HarniskRunApp final {
public:
    using ErrorCallback = ErrorCatcher::ErrorCallback;

    // `onError` hears every recorded occurrence, on the GUI thread.
    static HarniskRunApp& configure(const HarniskRunAppConfig& config, ErrorCallback onError = {});
    // The same for an application that offers debug providers. The kit keeps none of them and
    // starts no server: a transport that serves them installs its server (installDebugServer).
    static HarniskRunApp& configure(const HarniskRunAppConfig& config, const DebugProviders& providers,
                                    ErrorCallback onError = {});
    // The configured kit; null before configure().
    static HarniskRunApp* shared();

    ErrorObserver& observer() const { return *m_observer; }
    // A copy of the configuration the kit was built from.
    const HarniskRunAppConfig& config() const { return m_config; }

    // Hands the error to the catcher (source "manual") on the GUI thread and returns at once.
    // Safe from any thread.
    void report(const ReportedError& error, std::optional<QString> diagnostics = std::nullopt);
    void report(const std::exception& error, std::optional<QString> diagnostics = std::nullopt);

    ErrorCatcher& catcher() const { return *m_catcher; }
    ErrorFileLogger* fileLogger() const { return m_fileLogger.get(); }
    BugReportService* bugReportService() const { return m_bugReportService.get(); }

    // The debug server whose clients hear of new errors. The kit starts none: a transport that
    // accepts debug clients installs its server here, on the GUI thread. The server stays its
    // owner's; the kit forgets it when it is destroyed.
    DebugServer* debugServer() const;
    void installDebugServer(DebugServer* server);

    ~HarniskRunApp();
    HarniskRunApp(const HarniskRunApp&) = delete;
    HarniskRunApp& operator=(const HarniskRunApp&) = delete;

private:
    // The tests' support forgets the configured kit, so that one test process can configure another.
    friend struct HarniskRunAppTestAccess;

    // The configured kit, written once by the first configuration on the GUI thread, before other
    // threads use the kit.
    static std::unique_ptr<HarniskRunApp>& sharedSlot();

    HarniskRunApp(HarniskRunAppConfig config, std::shared_ptr<ErrorBucket> bucket,
                  std::unique_ptr<ErrorObserver> observer, std::shared_ptr<ErrorConsoleLogger> consoleLogger,
                  std::shared_ptr<ErrorFileLogger> fileLogger, std::shared_ptr<BugReportService> bugReportService,
                  ErrorCallback onError);

    void startBackgroundWork() const;

    const HarniskRunAppConfig m_config;
    const std::shared_ptr<ErrorBucket> m_bucket;
    const std::unique_ptr<ErrorObserver> m_observer;
    const std::shared_ptr<ErrorConsoleLogger> m_consoleLogger;
    const std::shared_ptr<ErrorFileLogger> m_fileLogger;
    const std::shared_ptr<BugReportService> m_bugReportService;
    const std::unique_ptr<ErrorCatcher> m_catcher;
    QPointer<DebugServer> m_debugServer;
};

} // namespace tavrin::runapp
