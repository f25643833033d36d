#include "HarniskRunApp/Bridge/ActionResult.h"

#include "common/Json.h"
#include "common/JsonMaps.h"

namespace tavrin {

ActionResult ActionResult::ok(QString message, QMap<QString, QString> output)
{
    return {true, std::move(message), std::move(output)};
}

ActionResult ActionResult::failed(QString message)
{
    return {false, std::move(message), {}};
}

QJsonObject ActionResult::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("success"), success)
        .set(QStringLiteral("message"), message)
        .set(QStringLiteral("output"), json::encodeMap(output))
        .object();
}

ActionResult ActionResult::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    const QString outputKey = QStringLiteral("output");
    return {reader.required<bool>(QStringLiteral("success")), reader.required<QString>(QStringLiteral("message")),
            json::decodeMap<QString>(reader.required<QJsonValue>(outputKey), outputKey)};
}

} // namespace tavrin
