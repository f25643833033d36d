#pragma once

// The briefing's money in short: what was released and what went into review yesterday and this
// week (Monday 00:00 to the end of today, whatever the calendar's first weekday), and start
// bonuses held until the tester's first approved work. Whole cents.

#include "QuillonKit/Money/QVNMoney.h"

#include "common/LocalCalendar.h"

#include <optional>

namespace tavrin::quillon {

struct QVNMoneyDigest {
    bool isPlayMoney = false;
    qint64 yesterdayReleasedCents = 0;
    qint64 yesterdayInReviewCents = 0;
    qint64 weekReleasedCents = 0;
    qint64 weekInReviewCents = 0;
    qint64 heldStartBonusCents = 0;

    static QVNMoneyDigest from(const QVNMoney& money, const QDateTime& now, const LocalCalendar& calendar);
    // "12,50 € freigegeben · 4,00 € in Prüfung"; absent when both are nothing.
    static std::optional<QString> split(qint64 releasedCents, qint64 inReviewCents);
    // Something was credited; a held start bonus alone is no activity.
    bool hasActivity() const;

    bool operator==(const QVNMoneyDigest&) const = default;
};

} // namespace tavrin::quillon
