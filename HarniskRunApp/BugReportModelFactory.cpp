/*
 * Turns two kinds of input into the same report shape: the callers differ only in the error block,
 * and one shared helper adds the id, the time, the application and the runtime.
 */
#include "HarniskRunApp/BugReportModelFactory.h"

#include "HarniskRunApp/ShortHash.h"
#include "common/Dates.h"
#include "common/Text.h"

namespace tavrin::runapp::BugReportModelFactory {

namespace {

BugReport report(BugReportError error, const std::optional<QString>& environmentOverride)
{
    return BugReport{QUuid::createUuid(), dates::now(), BugReportApp::current(environmentOverride),
                     BugReportRuntime::current(), std::move(error)};
}

} // namespace

BugReport build(const ErrorEntry& entry, const std::optional<QString>& environmentOverride)
{
    // The final false marks an error of the running session.
    return report(BugReportError{entry.hash, entry.error, entry.errorType, entry.source, entry.stackTrace,
                                 entry.diagnostics, entry.count, entry.firstSeen, entry.lastSeen, false},
                  environmentOverride);
}

BugReport recoveredCrash(const QString& header, const QString& stackTrace,
                         const std::optional<QString>& environmentOverride)
{
    // Equal headers and trace beginnings give equal hashes, so a repeated crash replaces its
    // queued report.
    const QString hash = shortStableHash(header + QLatin1Char('\n') + text::graphemePrefix(stackTrace, 400));
    // Both times tell when the record was recovered; the function receives no time for the crash
    // itself.
    const QDateTime firstSeen = dates::now();
    const QDateTime lastSeen = dates::now();
    return report(BugReportError{hash, header, QStringLiteral("RecoveredCrash"), ErrorSource::signal, stackTrace,
                                 QStringLiteral("Recovered from previous session crash file"), 1, firstSeen, lastSeen,
                                 true},
                  environmentOverride);
}

} // namespace tavrin::runapp::BugReportModelFactory
