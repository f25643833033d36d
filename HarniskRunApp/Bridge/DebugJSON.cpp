#include "HarniskRunApp/Bridge/DebugJSON.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tavrin::DebugJSON {

namespace {

bool allFinite(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& element) { return allFinite(element); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), [](const QJsonValue& member) { return allFinite(member); });
    }
    return true;
}

} // namespace

std::optional<QByteArray> encode(const QJsonObject& object)
{
    if (!allFinite(object))
        return std::nullopt;
    // QJsonObject keeps its keys sorted; a "/" can only stand inside a string, so escaping every
    // one of them escapes exactly the slashes of the texts.
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    text.replace('/', "\\/");
    return text;
}

} // namespace tavrin::DebugJSON
