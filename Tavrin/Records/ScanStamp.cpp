/*
 * Converts a scan stamp to and from JSON through one key table shared by both directions.
 */
#include "Tavrin/Records/ScanStamp.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// head and mtime are optional, at is not; mtime is a double, so it can hold fractions of a second.
constexpr auto scanStampFields = json::fields<ScanStamp>(json::field(u"at", &ScanStamp::at),
                                                         json::field(u"head", &ScanStamp::head),
                                                         json::field(u"mtime", &ScanStamp::mtime));

} // namespace

ScanStamp ScanStamp::fromJson(const QJsonValue& value)
{
    return scanStampFields.read(value);
}

QJsonObject ScanStamp::toJson() const
{
    return scanStampFields.write(*this);
}

} // namespace tavrin
