#pragma once

// Reading back the crash file of a run that died: its records, and the entries that stand for
// them in the log and in bug reports.

#include "HarniskRunApp/ErrorEntry.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tavrin::runapp {

class BugReportService;
class ErrorConsoleLogger;

struct CrashRecord {
    QString header; // "[time] [type] message", of a message of several lines its first one
    QString stackTrace; // the rest of the record, lines joined by "\n"; may be empty
};

// The records of a crash file's text, in file order; pieces between separators that hold only
// white space are no records.
std::vector<CrashRecord> parseCrashRecords(const QString& text);

// The entry of a recovered record: type "PreviousCrash", source signal, a hash of the header
// that is stable within the run only.
ErrorEntry previousCrashEntry(const CrashRecord& record, const QDateTime& now);

// Reads the crash file at `path`, writes each record's entry to the console logger and hands the
// record to `service` (when there is one), one after the other, then removes the file. A file
// that is empty or not UTF-8 is copied aside and removed, so that the records later crashes
// append are read again. Blocking: not for the GUI thread.
void recoverPreviousCrashes(const QString& path, ErrorConsoleLogger& console, BugReportService* service);

} // namespace tavrin::runapp
