/*
 * Converts to-dos to and from JSON along two paths. A table of keys, members and codecs reads and
 * writes single objects, while the text of the whole file is written member by member without
 * building JSON objects first. What the second path writes is read back through the table, so the
 * keys and value forms of both must agree.
 */
#include "Tavrin/Goals/Todo.h"

#include "Tavrin/Goals/DueDateCodec.h"
#include "common/Dates.h"
#include "common/JsonFields.h"
#include "common/SpacedJsonWriter.h"
#include "common/Uuid.h"

namespace tavrin {

QString Todo::selectionKey() const
{
    return QStringLiteral("todo:") + uuids::toText(id);
}

namespace {

// Todo::fileBytes writes these members itself: a field added here goes there too.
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

QByteArray Todo::fileBytes(const std::vector<Todo>& todos)
{
    // The members of todoFields in the order of their keys, each written as its codec writes it.
    json::SpacedJsonWriter file(qsizetype(todos.size()));
    // These two helpers leave out the key of an absent value instead of writing null, so an open
    // to-do has no doneAt in the file.
    const auto date = [&file](std::string_view key, const std::optional<QDateTime>& value) {
        if (value)
            file.member(key, dates::toIso8601(*value));
    };
    const auto text = [&file](std::string_view key, const std::optional<QString>& value) {
        if (value)
            file.member(key, *value);
    };
    // The calls follow the alphabetical order of the keys, so a new member belongs at its sorted
    // place: doneAt before due, for instance, since o sorts before u.
    for (const Todo& todo : todos) {
        file.beginObject();
        file.member("createdAt", dates::toIso8601(todo.createdAt));
        date("doneAt", todo.doneAt);
        date("due", todo.due);
        file.member("id", uuids::toText(todo.id));
        text("mail", todo.mail);
        text("note", todo.note);
        text("project", todo.project);
        date("remindedAt", todo.remindedAt);
        file.member("text", todo.text);
        file.endObject();
    }
    return file.finish();
}

} // namespace tavrin
