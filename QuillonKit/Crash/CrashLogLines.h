#pragma once

// The records of a crash log: one per line, split at the line's first TAB into summary and
// details (no TAB: the line is the summary); empty lines are skipped. Absent when the log is no
// UTF-8.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct CrashLogLine {
    QString summary;
    QString details;

    bool operator==(const CrashLogLine&) const = default;
};

std::optional<std::vector<CrashLogLine>> parseCrashLog(const QByteArray& bytes);

} // namespace tavrin::quillon
