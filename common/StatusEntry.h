#pragma once

// What the status line holds: how grave the latest message is, its words without a mark, the
// logging category of the feature that wrote it and when. Readers test the severity; the mark
// is drawn from it (statusText::shown), so a "⚠️" inside a project's name is only a name.

#include "common/EnumText.h"

#include <QDateTime>
#include <QString>

namespace tavrin {

// A partly failed message is a passing one with a failed part inside (drawn there by
// statusText::failure or notSaved): no mark of its own at the front, but a failure to readers.
enum class StatusSeverity { Info, Success, PartlyFailed, Failure };

template <>
struct EnumText<StatusSeverity> {
    static constexpr std::pair<StatusSeverity, const char*> values[] = {{StatusSeverity::Info, "info"},
                                                                        {StatusSeverity::Success, "success"},
                                                                        {StatusSeverity::PartlyFailed, "partly-failed"},
                                                                        {StatusSeverity::Failure, "failure"}};
};

struct StatusEntry {
    StatusSeverity severity = StatusSeverity::Info;
    QString text;
    QString category;
    QDateTime time;

    bool isFailure() const { return severity == StatusSeverity::Failure; }
    // What readers warn of: a failure, or a message with a failed part.
    bool tellsOfFailure() const { return isFailure() || severity == StatusSeverity::PartlyFailed; }
    bool operator==(const StatusEntry&) const = default;
};

} // namespace tavrin
