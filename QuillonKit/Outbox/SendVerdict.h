#pragma once

// What a failed send means for its row. A deferral leaves the row as it is; a failure of the way
// (no answer, a 5xx, 408 or 429) and a gate refusal (the tester must confirm the phone or wait for
// approval) are no fault of the row: it waits and goes again, without counting. Any other 4xx is
// the service's definite no, and the row is parked for good; every other error counts toward the
// limit of failed attempts.

#include "QuillonKit/Access/QVNGateError.h"

#include <QString>

#include <exception>
#include <optional>

namespace tavrin::quillon {

struct SendVerdict {
    enum class Kind { deferNoSession, deferUnauthorized, waitAndRetry, counted, rejected };

    Kind kind = Kind::counted;
    QString errorText;
    std::optional<QVNGateError> gate;
    qint64 statusCode = 0; // of the answer, when there was one
    // The service's own words for a refusal: its "message", "detail" or "error" text, or a short
    // plain body; empty when it said nothing readable.
    QString reason;

    static SendVerdict of(const std::exception_ptr& error);
};

} // namespace tavrin::quillon
