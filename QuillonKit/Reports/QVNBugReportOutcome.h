#pragma once

// What became of one bug report the wizard handed to the kit, told by the fate of its outbox
// row: gone means it reached the service; waiting means it is kept on this device; a row the
// access gate holds is refused with the gate's reason; a row given up, or no kit, failed. Only a
// row that is gone reads as sent.

#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/Outbox/OutboxItemStatus.h"

#include <QString>

#include <optional>

namespace tavrin::quillon {

struct QVNBugReportOutcome {
    enum class Kind { refused, sent, queued, failed };

    Kind kind = Kind::failed;
    std::optional<QVNGateError> gate; // with refused

    static QVNBugReportOutcome of(const std::optional<OutboxItemStatus>& status,
                                  const std::optional<QVNGateError>& gate);
    // The footer's line, greeting the tester by `handle` when there is one.
    QString text(const std::optional<QString>& handle) const;
    bool operator==(const QVNBugReportOutcome&) const = default;
};

} // namespace tavrin::quillon
