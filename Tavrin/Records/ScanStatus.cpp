/*
 * Converts the set of scan stamps to and from JSON through one shared key table; a new stage needs
 * both an optional member and an entry there to be stored.
 */
#include "Tavrin/Records/ScanStatus.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto scanStatusFields = json::fields<ScanStatus>(
    json::field(u"git", &ScanStatus::git), json::field(u"fast", &ScanStatus::fast),
    json::field(u"deep", &ScanStatus::deep), json::field(u"capability", &ScanStatus::capability),
    json::field(u"demand", &ScanStatus::demand));

} // namespace

ScanStatus ScanStatus::fromJson(const QJsonValue& value)
{
    return scanStatusFields.read(value);
}

QJsonObject ScanStatus::toJson() const
{
    return scanStatusFields.write(*this);
}

} // namespace tavrin
