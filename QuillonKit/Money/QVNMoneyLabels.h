#pragma once

// The words of the tester's money overview in the tester's language: amounts in euros, the
// play-money mark, the kind and the status of a booking.

#include "QuillonKit/Money/QVNMoneyEntry.h"

#include <QString>
#include <QTimeZone>

namespace tavrin::quillon {

struct QVNMoneyLabels {
    static QString playMoneyLabel();
    // Whole cents as euros in the money format of the language.
    static QString cents(qint64 cents);
    static QString kindLabel(const QString& kind);
    // A release day is the day and month of `reviewDue` in `zone` (the tester's own by default).
    static QString statusLabel(const QVNMoneyEntry& entry, const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace tavrin::quillon
