/*
 * Converts between QDateTime and the texts and second counts that files hold. Reading a text tries
 * the fixed 20-character form by hand and falls back to the regular expression for other shapes;
 * both refuse impossible days and times. Texts are written in whole seconds, while the numeric
 * forms pass through whole milliseconds.
 */
#include "common/Dates.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace tavrin::dates {

QDateTime referenceDate()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
}

namespace {

// Writes `value` as `width` digits, zero-padded, ending just before `end`.
void putDigits(QChar* end, int value, int width)
{
    // Fills from the right: 7 with width 2 writes '7', then '0', giving "07". Digits beyond the
    // width are lost, so the caller checks the range of the year first.
    for (int i = 0; i < width; ++i, value /= 10)
        *--end = QChar(u'0' + value % 10);
}

} // namespace

QString toIso8601(const QDateTime& date)
{
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    // The validity test is needed as well as the range, since an invalid date reports year 0.
    if (day.year() < 0 || day.year() > 9999 || !utc.isValid())
        return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
    // Written by hand: the files that hold thousands of dates are saved often, and a format
    // string is parsed anew at each call.
    const QTime time = utc.time();
    QString text(QStringLiteral("0000-00-00T00:00:00Z"));
    // data() detaches the text from the read-only literal. Each offset below is the place just
    // past its field: the month fills 5 and 6, hence 7. Milliseconds are dropped, not rounded.
    QChar* digits = text.data();
    putDigits(digits + 4, day.year(), 4);
    putDigits(digits + 7, day.month(), 2);
    putDigits(digits + 10, day.day(), 2);
    putDigits(digits + 13, time.hour(), 2);
    putDigits(digits + 16, time.minute(), 2);
    putDigits(digits + 19, time.second(), 2);
    return text;
}

namespace {

// The digits of text[from, from + count), or -1 when one of them is not a digit.
int digitsAt(const QString& text, qsizetype from, qsizetype count)
{
    // The caller has checked the length, as at() needs an index inside the text. Only ASCII digits
    // count.
    int value = 0;
    for (qsizetype at = from; at < from + count; ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

// The form this program writes, "2025-03-01T14:05:09Z", read without the expression: the
// stored files hold thousands of these. Absent for every other form.
std::optional<std::optional<QDateTime>> parseWrittenIso8601(const QString& text)
{
    if (text.size() != 20 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' || text.at(13) != u':'
        || text.at(16) != u':' || text.at(19) != u'Z')
        return std::nullopt;
    const int parts[] = {digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                         digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    if (std::ranges::any_of(parts, [](int part) { return part < 0; }))
        return std::nullopt;
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    // An empty inner value inside a present outer one: "2025-02-30T10:00:00Z" has the right shape
    // but no such day, so parseIso8601() answers absent without trying the expression. A seconds
    // field of 60 ends here too.
    if (!date.isValid() || !time.isValid())
        return std::optional<QDateTime>();
    return std::optional(QDateTime(date, time, QTimeZone::utc()));
}

std::optional<QDateTime> parseIso8601(const QString& text)
{
    // Tests the outer optional only; the inner one is the answer, even when empty.
    if (const auto written = parseWrittenIso8601(text))
        return *written;
    return parseIso8601ByExpression(text);
}

std::optional<QDateTime> parseIso8601ByExpression(const QString& text)
{
    // Strict shape: date, "T", time, optional fraction, then "Z" or ±hh:mm.
    static const QRegularExpression shape(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-]\d{2}:?\d{2})$)"));
    const auto match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    int millis = 0;
    if (match.hasCaptured(7)) {
        // Pads or cuts to three digits: ".5" becomes "500" and thus 500 ms, ".123456" becomes 123
        // without rounding.
        const QString fraction = match.captured(7).mid(1).leftJustified(3, QLatin1Char('0')).left(3);
        millis = fraction.toInt();
    }
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    const QString zone = match.captured(8);
    if (zone != QLatin1String("Z")) {
        // The colon is optional in the shape, so "+02:00" and "+0200" both reduce to "0200".
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800, so 10:00 at that offset is returned as
        // 15:30 UTC.
        offsetSeconds = (digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60)
            * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toUTC();
}

std::optional<QDateTime> parseInternetDateTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    // The form is narrower than what parseIso8601() takes: a fraction or an offset without its
    // colon is refused here. Whether the day and time exist is left to parseIso8601().
    return form.match(text).hasMatch() ? parseIso8601(text) : std::nullopt;
}

double toReferenceSeconds(const QDateTime& date)
{
    // Negative for dates before 2001. The same moment is 978307200 less here than in
    // toUnixSeconds().
    return double(referenceDate().msecsTo(date)) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds)
{
    // Rounds because decimal fractions are rarely exact in a double: 1.005 * 1000 falls just below
    // 1005, and a plain cast would lose a millisecond.
    return referenceDate().addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

double toUnixSeconds(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime fromUnixSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), QTimeZone::utc());
}

QDateTime now()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace tavrin::dates
