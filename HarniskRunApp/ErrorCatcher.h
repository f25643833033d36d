#pragma once

// Where errors the application survives enter the kit: each goes into the bucket, and each
// occurrence the bucket records goes on to the console logger, the file logger, the observer,
// the host's callback and (without waiting) the bug-report service. While the bucket is paused
// an error is dropped entirely. Lives on the GUI thread; handleError() is called there.

#include "HarniskRunApp/ErrorSource.h"
#include "HarniskRunApp/ReportedError.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin::runapp {

class BugReportService;
class ErrorBucket;
class ErrorConsoleLogger;
class ErrorFileLogger;
class ErrorObserver;

class ErrorCatcher final {
public:
    // Called for every recorded occurrence with the error and the stack text of the GUI thread
    // at the moment the catcher took the error.
    using ErrorCallback = std::function<void(const ReportedError& error, const QString& stackText)>;

    ErrorCatcher(std::shared_ptr<ErrorBucket> bucket, ErrorObserver& observer,
                 std::shared_ptr<ErrorConsoleLogger> consoleLogger, std::shared_ptr<ErrorFileLogger> fileLogger,
                 std::shared_ptr<BugReportService> bugReporter, ErrorCallback onError);
    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;

    void handleError(const ReportedError& error, ErrorSource source, const std::optional<QString>& diagnostics);

private:
    const std::shared_ptr<ErrorBucket> m_bucket;
    ErrorObserver& m_observer;
    const std::shared_ptr<ErrorConsoleLogger> m_consoleLogger;
    const std::shared_ptr<ErrorFileLogger> m_fileLogger;
    const std::shared_ptr<BugReportService> m_bugReporter;
    const ErrorCallback m_onError;
};

} // namespace tavrin::runapp
