/*
 * Converts a stack item to and from JSON through one shared key table; both members are strings,
 * so the share is not handled as a number.
 */
#include "Tavrin/Records/Report/StackItem.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto stackItemFields = json::fields<StackItem>(json::field(u"n", &StackItem::name),
                                                         json::field(u"p", &StackItem::percentage));

} // namespace

StackItem StackItem::fromJson(const QJsonValue& value)
{
    return stackItemFields.read(value);
}

QJsonObject StackItem::toJson() const
{
    return stackItemFields.write(*this);
}

} // namespace tavrin
