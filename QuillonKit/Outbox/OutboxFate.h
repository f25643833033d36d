#pragma once

// What became of one queued row, as the one who queued it is told: delivered; the report
// delivered while an attachment still waits beside it; waiting to go (kept on this device);
// held at the access gate; refused for good by the service (with its words), or not stored at
// all (the write failed, so it would not survive a quit). Only delivered reads as sent.

#include "QuillonKit/Access/QVNGateError.h"

#include <QString>

#include <optional>

namespace tavrin::quillon {

struct OutboxFate {
    enum class Kind { delivered, partlyDelivered, waiting, refused, rejected, notStored };

    Kind kind = Kind::waiting;
    std::optional<QVNGateError> gate; // refused
    qint64 statusCode = 0; // rejected by an answer: its status
    QString reason; // rejected: the service's own words, or why the row was given up

    // Why it was not sent, as a clause after "Not sent — ": for rejected and not stored.
    QString whyNotSent(bool german) const;

    bool operator==(const OutboxFate&) const = default;
};

} // namespace tavrin::quillon
