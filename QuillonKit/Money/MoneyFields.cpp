/*
 * Reads single values leniently from loosely typed input: a value of the wrong kind gives the
 * fallback, or no date, instead of an error.
 */
#include "QuillonKit/Money/MoneyFields.h"

#include <QRegularExpression>

#include <cmath>

namespace tavrin::quillon::moneyFields {

// Fractions are cut toward zero, 12.9 to 12 and -12.9 to -12. A number written as a string is not
// converted, and the negated range check also sends NaN to the fallback.
qint64 integerOr(const QJsonValue& value, qint64 fallback)
{
    if (!value.isDouble())
        return fallback;
    const double whole = std::trunc(value.toDouble());
    // Every whole double in [-2^63, 2^63) converts exactly.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return fallback;
    return static_cast<qint64>(whole);
}

QString textOr(const QJsonValue& value, const QString& fallback)
{
    return value.isString() ? value.toString() : fallback;
}

std::optional<QDateTime> parseDate(const QString& text)
{
    static const QRegularExpression dateTime(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})$"));
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern demands a zone, so local time is never assumed: 10:00:00+02:00 becomes 08:00
    // UTC.
    if (dateTime.match(text).hasMatch()) {
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (parsed.isValid())
            return parsed.toUTC();
        return std::nullopt;
    }
    if (dateOnly.match(text).hasMatch()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        // The pattern checks digits only; a 30 February passes it and is refused here.
        if (day.isValid())
            return QDateTime(day, QTime(0, 0), Qt::UTC);
    }
    return std::nullopt;
}

} // namespace tavrin::quillon::moneyFields
