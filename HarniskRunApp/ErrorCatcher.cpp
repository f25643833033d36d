/*
 * Passes one error through the kit in a fixed order, all on the calling thread but for the bug
 * report. The bucket comes first, because its entry, with the current count, is what the loggers
 * and the reporter receive. Bucket and console logger must be present; file logger, callback and
 * reporter may be null.
 */
#include "HarniskRunApp/ErrorCatcher.h"

#include "HarniskRunApp/BugReportService.h"
#include "HarniskRunApp/ErrorBucket.h"
#include "HarniskRunApp/ErrorConsoleLogger.h"
#include "HarniskRunApp/ErrorFileLogger.h"
#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/StackTrace.h"
#include "common/RunOnIoPool.h"

namespace tavrin::runapp {

ErrorCatcher::ErrorCatcher(std::shared_ptr<ErrorBucket> bucket, ErrorObserver& observer,
                           std::shared_ptr<ErrorConsoleLogger> consoleLogger,
                           std::shared_ptr<ErrorFileLogger> fileLogger, std::shared_ptr<BugReportService> bugReporter,
                           ErrorCallback onError)
    : m_bucket(std::move(bucket)),
      m_observer(observer),
      m_consoleLogger(std::move(consoleLogger)),
      m_fileLogger(std::move(fileLogger)),
      m_bugReporter(std::move(bugReporter)),
      m_onError(std::move(onError))
{
}

void ErrorCatcher::handleError(const ReportedError& error, ErrorSource source,
                               const std::optional<QString>& diagnostics)
{
    // Taken once, so that the bucket's hash, the entry and the host's callback all have the same
    // stack.
    const QString stackText = currentStackText();
    const std::optional<ErrorEntry> entry = m_bucket->add(error, stackText, source, diagnostics);
    if (!entry)
        return; // paused
    m_consoleLogger->log(*entry);
    if (m_fileLogger)
        m_fileLogger->log(*entry);
    m_observer.onErrorAdded();
    if (m_onError)
        m_onError(error, stackText);
    // The task owns a copy of the entry and a share of the service, so neither depends on this
    // call or on the catcher still existing when it runs.
    if (m_bugReporter)
        startOnIoPool([service = m_bugReporter, entry = *entry] { service->capture(entry); });
}

} // namespace tavrin::runapp
