/*
 * Parses a request strictly where it must and leniently elsewhere: without a readable action there
 * is no request, while the other fields may each be missing.
 */
#include "Tavrin/Phone/ZurufRequest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin {

namespace {

// Keeps an empty string apart from an absent value, which a plain toString would merge.
std::optional<QString> stringOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<ZurufRequest> ZurufRequest::parse(const std::optional<QString>& text, const QUuid& id)
{
    if (!text)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<QString> action = stringOf(object, QStringLiteral("action"));
    if (!action)
        return std::nullopt;
    ZurufRequest request;
    request.id = id;
    request.action = *action;
    request.project = stringOf(object, QStringLiteral("project"));
    // "choice" is read only if "project" is no string; an empty "project" still wins over it.
    if (!request.project)
        request.project = stringOf(object, QStringLiteral("choice"));
    request.area = stringOf(object, QStringLiteral("area"));
    request.text = stringOf(object, QStringLiteral("text"));
    request.title = stringOf(object, QStringLiteral("title"));
    request.type = stringOf(object, QStringLiteral("type"));
    return request;
}

} // namespace tavrin
