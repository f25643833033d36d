/*
 * Reads a due by decoding a string and leaving its two forms to GoalsFile::parseDue, and writes it
 * as ISO 8601.
 */
#include "Tavrin/Goals/DueDateCodec.h"

#include "common/Dates.h"
#include "portfolio-library/GoalsFile.h"

namespace tavrin {

QDateTime DueDateCodec::read(const QJsonValue& json, const QString& path) const
{
    const QString text = json::decode<QString>(json, path);
    const auto parsed = GoalsFile::parseDue(text);
    // The error names the JSON path and the refused text.
    if (!parsed)
        throw json::DecodeError(path + QStringLiteral(": not a day or an internet date-time: ") + text);
    return *parsed;
}

QJsonValue DueDateCodec::write(const QDateTime& value) const
{
    return dates::toIso8601(value);
}

} // namespace tavrin
