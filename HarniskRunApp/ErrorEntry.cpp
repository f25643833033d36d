/*
 * Shortens error messages for display and maps an entry to and from JSON through a single field
 * table that both directions share.
 */
#include "HarniskRunApp/ErrorEntry.h"

#include "common/JsonFields.h"
#include "common/Text.h"
#include "common/Uuid.h"

namespace tavrin::runapp {

QString shortened(const QString& text, qsizetype limit)
{
    if (text::graphemeCount(text) <= limit)
        return text;
    // The dots count toward the limit: for 120, a text of 121 characters becomes 117 characters
    // and "...". The limit must therefore be at least 3.
    return text::graphemePrefix(text, limit - 3) + QStringLiteral("...");
}

QString ErrorEntry::label() const
{
    return shortened(error, 120);
}

double ErrorEntry::span() const
{
    // Milliseconds are divided as a double, so 1500 ms gives 1.5.
    return double(firstSeen.msecsTo(lastSeen)) / 1000.0;
}

namespace {

// A key changed here changes for reading and writing at once, so entries stored under the old key
// no longer match.
constexpr auto errorEntryFields = json::fields<ErrorEntry>(
    json::field(u"id", &ErrorEntry::id), json::field(u"hash", &ErrorEntry::hash),
    json::field(u"error", &ErrorEntry::error), json::field(u"errorType", &ErrorEntry::errorType),
    json::field(u"stackTrace", &ErrorEntry::stackTrace), json::field(u"source", &ErrorEntry::source),
    json::field(u"diagnostics", &ErrorEntry::diagnostics),
    json::field(u"firstSeen", &ErrorEntry::firstSeen, json::codec::isoDate),
    json::field(u"lastSeen", &ErrorEntry::lastSeen, json::codec::isoDate), json::field(u"count", &ErrorEntry::count));

} // namespace

ErrorEntry ErrorEntry::fromJson(const QJsonValue& value)
{
    return errorEntryFields.read(value);
}

QJsonObject ErrorEntry::toJson() const
{
    return errorEntryFields.write(*this);
}

} // namespace tavrin::runapp
