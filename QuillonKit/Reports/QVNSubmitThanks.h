#pragma once

// The thank-you text after a report or feedback: saved on this device when it waits in the
// outbox, else arrived; a bug report's text can add how bugs are rewarded.

#include <QString>

#include <optional>

namespace tavrin::quillon {

struct QVNSubmitThanks {
    static QString text(const std::optional<QString>& handle, bool queued, bool bug, bool reward);
};

} // namespace tavrin::quillon
