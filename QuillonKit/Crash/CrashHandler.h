#pragma once

// The kit's crash capture: one log file, "crash-" + project id + ".log" in the kit's folder,
// held open for appending (owner read and write only) for the life of the process. An uncaught
// C++ exception (through std::terminate) and the six fatal signals each append one record line:
// summary, a TAB, details (" ⏎ " between their lines), a line feed. Both writers then hand over to
// whatever they replaced, so another crash writer still runs and the process still dies as it
// would have. At the next start drainPending() moves the records into the crash cache.

#include <QString>

#include <optional>

namespace tavrin::quillon {

class CrashCache;

namespace crashhandler {

// The log of `projectId` in the kit's folder (created when missing); the project id passes
// through the storage's file-name rule, so it cannot leave the folder. Absent without a folder.
std::optional<QString> defaultLogPath(const QString& projectId, const std::optional<QString>& directory = std::nullopt);

// Opens the log and installs the writers; does nothing once installed. False when the log
// cannot be opened (nothing is installed then, and a later call may try again).
bool install(const QString& logPath);
bool installed();

// Appends one record: TABs and line feeds in either part become spaces; one write call.
void writeRecord(const QString& summary, const QString& details);

// Moves the records of an earlier run from the log into `cache`, in file order, then removes
// the log. A log that is empty or no UTF-8 stays as it is. When this process holds the same log
// open, it is emptied instead of removed, so that later records of this run are kept.
void drainPending(const QString& logPath, CrashCache& cache);

} // namespace crashhandler

} // namespace tavrin::quillon
