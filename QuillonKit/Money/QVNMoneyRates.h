#pragma once

// What each kind of testing work earns, in euro cents.

#include <QJsonValue>

namespace tavrin::quillon {

struct QVNMoneyRates {
    qint64 rateCentsPerMinute = 30;
    qint64 minimumCents = 500;
    qint64 bugEasyCents = 200;
    qint64 bugMediumCents = 400;
    qint64 bugHardCents = 800;
    qint64 reproductionCents = 50;
    qint64 retestPerFixCents = 300;
    qint64 retestRoundMinimumCents = 500;

    // Never fails: what is missing or unreadable keeps its default.
    static QVNMoneyRates fromJson(const QJsonValue& value);
    bool operator==(const QVNMoneyRates&) const = default;
};

} // namespace tavrin::quillon
