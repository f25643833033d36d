/*
 * Writes and reads UTC time texts through one shared pattern, so that both directions agree.
 */
#include "QuillonKit/KitTime.h"

#include <QTimeZone>

namespace tavrin::quillon::kitTime {

namespace {

const QString& pattern()
{
    static const QString text = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
    return text;
}

} // namespace

QString millisText(const QDateTime& moment)
{
    return moment.toUTC().toString(pattern());
}

std::optional<QDateTime> parseMillisText(const QString& text)
{
    QDateTime moment = QDateTime::fromString(text, pattern());
    if (!moment.isValid())
        return std::nullopt;
    // The quoted 'Z' is matched as a plain letter and sets no zone; this keeps the clock reading
    // and declares it UTC.
    moment.setTimeZone(QTimeZone::utc());
    return moment;
}

} // namespace tavrin::quillon::kitTime
