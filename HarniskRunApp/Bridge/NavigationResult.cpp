/*
 * Converts navigation results to and from JSON; both directions share one field table, so a new
 * member needs a row there to be read or written.
 */
#include "HarniskRunApp/Bridge/NavigationResult.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto navigationResultFields = json::fields<NavigationResult>(
    json::field(u"success", &NavigationResult::success), json::field(u"message", &NavigationResult::message));

} // namespace

NavigationResult NavigationResult::fromJson(const QJsonValue& value)
{
    return navigationResultFields.read(value);
}

QJsonObject NavigationResult::toJson() const
{
    return navigationResultFields.write(*this);
}

} // namespace tavrin
