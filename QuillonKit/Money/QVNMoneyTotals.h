#pragma once

// Money sums in euro cents, over all of the person's apps or for this one.

#include <QJsonValue>

namespace tavrin::quillon {

struct QVNMoneyTotals {
    qint64 inReviewCents = 0;
    qint64 releasedCents = 0;
    qint64 bonusCents = 0;
    qint64 heldCents = 0;
    qint64 totalCents = 0;

    // Never fails: what is missing or unreadable is 0.
    static QVNMoneyTotals fromJson(const QJsonValue& value);
    bool operator==(const QVNMoneyTotals&) const = default;
};

} // namespace tavrin::quillon
