#include "Tavrin/Goals/Todo.h"

#include "Tavrin/Goals/InternetDate.h"
#include "common/Json.h"
#include "common/SpacedJson.h"
#include "common/Uuid.h"

namespace tavrin {

QString Todo::selectionKey() const
{
    return QStringLiteral("todo:") + uuids::toText(id);
}

Todo Todo::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    Todo todo;
    todo.id = uuids::required(reader, QStringLiteral("id"));
    todo.text = reader.required<QString>(QStringLiteral("text"));
    todo.due = internetDate::optionalDue(reader, QStringLiteral("due"));
    todo.note = reader.optional<QString>(QStringLiteral("note"));
    todo.project = reader.optional<QString>(QStringLiteral("project"));
    todo.mail = reader.optional<QString>(QStringLiteral("mail"));
    todo.createdAt = internetDate::required(reader, QStringLiteral("createdAt"));
    todo.doneAt = internetDate::optional(reader, QStringLiteral("doneAt"));
    todo.remindedAt = internetDate::optional(reader, QStringLiteral("remindedAt"));
    return todo;
}

QJsonObject Todo::toJson() const
{
    json::ObjectWriter writer;
    writer.setIsoDate(QStringLiteral("createdAt"), createdAt);
    writer.setIsoDate(QStringLiteral("doneAt"), doneAt);
    writer.setIsoDate(QStringLiteral("due"), due);
    writer.set(QStringLiteral("id"), uuids::toText(id));
    writer.set(QStringLiteral("mail"), mail);
    writer.set(QStringLiteral("note"), note);
    writer.set(QStringLiteral("project"), project);
    writer.setIsoDate(QStringLiteral("remindedAt"), remindedAt);
    writer.set(QStringLiteral("text"), text);
    return writer.object();
}

QByteArray Todo::fileBytes(const QJsonArray& todos)
{
    return json::prettySortedSpaced(todos);
}

} // namespace tavrin
