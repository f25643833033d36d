#include "Tavrin/Goals/Todo.h"

#include "Tavrin/Goals/DueDateCodec.h"
#include "common/JsonFields.h"
#include "common/SpacedJson.h"
#include "common/Uuid.h"

namespace tavrin {

QString Todo::selectionKey() const
{
    return QStringLiteral("todo:") + uuids::toText(id);
}

namespace {

constexpr auto todoFields = json::fields<Todo>(
    json::field(u"id", &Todo::id), json::field(u"text", &Todo::text), json::field(u"due", &Todo::due, DueDateCodec{}),
    json::field(u"note", &Todo::note), json::field(u"project", &Todo::project), json::field(u"mail", &Todo::mail),
    json::field(u"createdAt", &Todo::createdAt, json::codec::internetDate),
    json::field(u"doneAt", &Todo::doneAt, json::codec::internetDate),
    json::field(u"remindedAt", &Todo::remindedAt, json::codec::internetDate));

} // namespace

Todo Todo::fromJson(const QJsonValue& value)
{
    return todoFields.read(value);
}

QJsonObject Todo::toJson() const
{
    return todoFields.write(*this);
}

QByteArray Todo::fileBytes(const QJsonArray& todos)
{
    return json::prettySortedSpaced(todos);
}

} // namespace tavrin
