/*
 * Cuts the span between the outermost braces out of an answer, parses that as strict JSON, and
 * reads single trimmed strings from the object it gets.
 */
#include "Tavrin/Mail/MailAnswer.h"

#include <QJsonDocument>

namespace tavrin::MailAnswer {

std::optional<QJsonObject> object(const QString& answer)
{
    const qsizetype first = answer.indexOf(u'{');
    const qsizetype last = answer.lastIndexOf(u'}');
    // A closing brace before the opening one, as in "} {" (last 0, first 2), encloses nothing to
    // parse.
    if (first < 0 || last <= first)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.mid(first, last - first + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> field(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace tavrin::MailAnswer
