/*
 * Reads date-times from JSON members and turns bad text into a decode error naming the member and
 * its text. The optional readers only test for presence and then hand over to the required ones,
 * so a present but malformed value still throws.
 */
#include "Tavrin/Goals/InternetDate.h"

#include "common/Dates.h"
#include "portfolio-library/GoalsFile.h"

#include <QRegularExpression>

namespace tavrin::internetDate {

QDateTime required(const json::ObjectReader& reader, const QString& key)
{
    // Checks the shape only: month 13 passes, so the parse result is tested as well. Fractions of
    // a second or a missing offset fail here, before parsing.
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    const QString text = reader.required<QString>(key);
    const auto parsed = form.match(text).hasMatch() ? dates::parseIso8601(text) : std::nullopt;
    if (!parsed)
        throw json::DecodeError(key + QStringLiteral(": not an internet date-time: ") + text);
    return *parsed;
}

std::optional<QDateTime> optional(const json::ObjectReader& reader, const QString& key)
{
    if (!reader.has(key))
        return std::nullopt;
    return required(reader, key);
}

QDateTime requiredDue(const json::ObjectReader& reader, const QString& key)
{
    const QString text = reader.required<QString>(key);
    const auto parsed = GoalsFile::parseDue(text);
    if (!parsed)
        throw json::DecodeError(key + QStringLiteral(": not a day or an internet date-time: ") + text);
    return *parsed;
}

std::optional<QDateTime> optionalDue(const json::ObjectReader& reader, const QString& key)
{
    if (!reader.has(key))
        return std::nullopt;
    return requiredDue(reader, key);
}

} // namespace tavrin::internetDate
