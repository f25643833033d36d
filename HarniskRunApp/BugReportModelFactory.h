#pragma once

// Builds bug reports: from a recorded error entry, and from a crash record the previous run left
// in the crash file. Each call reads the clock, the process's identity and the system, and gives
// the report a new id.

#include "HarniskRunApp/BugReport.h"
#include "HarniskRunApp/ErrorEntry.h"

#include <QString>

#include <optional>

namespace tavrin::runapp::BugReportModelFactory {

BugReport build(const ErrorEntry& entry, const std::optional<QString>& environmentOverride);

// Type "RecoveredCrash", source signal, count 1; the hash covers the header, a line feed and
// the first 400 characters of the stack trace, which is kept whole.
BugReport recoveredCrash(const QString& header, const QString& stackTrace,
                         const std::optional<QString>& environmentOverride);

} // namespace tavrin::runapp::BugReportModelFactory
