/*
 * Produces the digest of a weekly submission and the text forms it rests on. The metrics, bounds
 * and ids become key and value pairs, which are sorted, joined and hashed as UTF-8. Since the hash
 * sees only text, a changed number format, key or separator changes every digest. Time stamps have
 * a strict writer and reader of their own.
 */
#include "QuillonKit/Wire/IntegrityHelper.h"

#include "common/Sha256.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace tavrin::quillon::integrity {

namespace {

// Only zeros right after the sign go, and one digit always stays: "1.5e-07" becomes "1.5e-7",
// while "1e+10" does not match and is kept.
QString withoutExponentZeros(QString text)
{
    // "1e+07" → "1e+7", as the service renders exponents.
    static const QRegularExpression padded(QStringLiteral("e([+-])0+(\\d)"));
    return text.replace(padded, QStringLiteral("e\\1\\2"));
}

} // namespace

QString dartDoubleString(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    const double magnitude = std::fabs(value);
    // NaN and the infinities are already handled above. Below 1e15 there are at most 15 digits
    // before the point, so with sign, ".0" and the terminator the text fits the buffer easily.
    if (magnitude < 1e15 && std::trunc(value) == value) {
        // The C library's form keeps the sign of negative zero, Qt's does not.
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        return QString::fromLatin1(text);
    }
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        // Whole numbers from 1e15 up land here and come out without a point, so ".0" is added:
        // 1e15 reads "1000000000000000.0".
        QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
        if (!text.contains(u'.'))
            text += QStringLiteral(".0");
        return text;
    }
    return withoutExponentZeros(QString::number(value, 'e', QLocale::FloatingPointShortest));
}

QString canonicalText(const SessionMetrics& metrics, const QString& periodStart, const QString& periodEnd,
                      const QString& testerId, const QString& deviceId)
{
    const auto number = [](qint64 value) { return QString::number(value); };
    std::vector<std::pair<QString, QString>> pairs = {
        {QStringLiteral("testerId"), testerId},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("periodStart"), periodStart},
        {QStringLiteral("periodEnd"), periodEnd},
        {QStringLiteral("totalSessions"), number(metrics.totalSessions)},
        {QStringLiteral("activeMinutes"), number(metrics.activeMinutes)},
        {QStringLiteral("uniqueScreens"), number(metrics.uniqueScreens)},
        {QStringLiteral("totalScreenViews"), number(metrics.totalScreenViews)},
        {QStringLiteral("avgTapsPerMinute"), dartDoubleString(metrics.avgTapsPerMinute)},
        {QStringLiteral("tasksStarted"), number(metrics.tasksStarted)},
        {QStringLiteral("tasksCompleted"), number(metrics.tasksCompleted)},
        {QStringLiteral("crashes"), number(metrics.crashes)},
        {QStringLiteral("errors"), number(metrics.errors)},
        {QStringLiteral("feedbackCount"), number(metrics.feedbackCount)},
        {QStringLiteral("avgFeedbackLength"), number(metrics.avgFeedbackLength)},
    };
    // Sorting makes the order of the list above irrelevant. The text begins like
    // "activeMinutes:12|avgFeedbackLength:40|avgTapsPerMinute:3.0|crashes:0".
    std::sort(pairs.begin(), pairs.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    QStringList pieces;
    for (const auto& [key, value] : pairs)
        pieces << key + u':' + value;
    return pieces.join(u'|');
}

QString generateHash(const SessionMetrics& metrics, const QString& periodStart, const QString& periodEnd,
                     const QString& testerId, const QString& deviceId)
{
    const QString text = canonicalText(metrics, periodStart, periodEnd, testerId, deviceId);
    return Sha256::hex(text.toUtf8());
}

QString formatMillis(const QDateTime& time)
{
    // The closing Z is a quoted literal, true only because of the conversion to UTC before it:
    // 10:05 at one hour ahead is written as 09:05.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

std::optional<QDateTime> parseMillis(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$"));
    // The pattern checks the shape alone; "2026-02-30" passes it and is caught by the validity
    // test below.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // Read as UTC from the start: a local reading could fall into a daylight-saving gap.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    // Skips the ten characters of the date and the "T", then takes twelve, such as "09:05:03.042",
    // leaving out the "Z".
    const QTime clock = QTime::fromString(text.mid(11, 12), QStringLiteral("HH:mm:ss.zzz"));
    if (!day.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(day, clock, Qt::UTC);
}

} // namespace tavrin::quillon::integrity
