#pragma once

// The tester's money overview: mode, rates, totals over all apps and for this one, and the
// booking lines. Forgiving: only an answer that is no JSON object fails; a booking line that is
// no object leaves the overview without lines.

#include "QuillonKit/Money/QVNMoneyEntry.h"
#include "QuillonKit/Money/QVNMoneyRates.h"
#include "QuillonKit/Money/QVNMoneyTotals.h"

#include <vector>

namespace tavrin::quillon {

struct QVNMoney {
    QString mode = QStringLiteral("play");
    QVNMoneyRates rates;
    QVNMoneyTotals totals;
    QVNMoneyTotals thisApp;
    qint64 testerCount = 1;
    qint64 appCount = 0;
    std::vector<QVNMoneyEntry> entries;

    bool isPlayMoney() const { return mode == u"play"; }
    // Throws json::DecodeError when the answer is no JSON object.
    static QVNMoney fromAnswer(const QByteArray& body);
    static QVNMoney fromObject(const QJsonObject& object);
    bool operator==(const QVNMoney&) const = default;
};

} // namespace tavrin::quillon
