/*
 * Reads the tester from a JSON object by position: all three members are strings, so swapped lines
 * would still compile.
 */
#include "QuillonKit/AnonymousTester.h"

#include "common/Json.h"

namespace tavrin::quillon {

AnonymousTester AnonymousTester::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("id")), reader.required<QString>(QStringLiteral("code")),
            reader.required<QString>(QStringLiteral("projectId"))};
}

} // namespace tavrin::quillon
