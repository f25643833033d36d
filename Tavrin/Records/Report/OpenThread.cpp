/*
 * Converts an open thread to and from JSON through one key table shared by both directions.
 */
#include "Tavrin/Records/Report/OpenThread.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The one-letter keys are the stored format: "c" holds the colour, "t" the title and "s" the
// subtitle.
constexpr auto openThreadFields = json::fields<OpenThread>(
    json::field(u"icon", &OpenThread::icon), json::field(u"c", &OpenThread::color),
    json::field(u"t", &OpenThread::title), json::field(u"s", &OpenThread::subtitle));

} // namespace

OpenThread OpenThread::fromJson(const QJsonValue& value)
{
    return openThreadFields.read(value);
}

QJsonObject OpenThread::toJson() const
{
    return openThreadFields.write(*this);
}

} // namespace tavrin
