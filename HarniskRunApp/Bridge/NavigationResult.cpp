#include "HarniskRunApp/Bridge/NavigationResult.h"

#include "common/Json.h"

namespace tavrin {

QJsonObject NavigationResult::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("success"), success)
        .set(QStringLiteral("message"), message)
        .object();
}

NavigationResult NavigationResult::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<bool>(QStringLiteral("success")), reader.required<QString>(QStringLiteral("message"))};
}

} // namespace tavrin
