/*
 * Turns a goal into JSON and back through one table of fields, and builds its selection key.
 */
#include "Tavrin/Goals/Goal.h"

#include "Tavrin/Goals/DueDateCodec.h"
#include "common/JsonFields.h"
#include "common/Uuid.h"

#include <QJsonArray>

namespace tavrin {

QString Goal::selectionKey() const
{
    return QStringLiteral("goal:") + uuids::toText(id);
}

namespace {

// Reading and writing share this table, so a key changed here changes in both directions. Only the
// due goes through DueDateCodec, which also takes a day alone.
constexpr auto goalFields = json::fields<Goal>(
    json::field(u"id", &Goal::id), json::field(u"text", &Goal::text), json::field(u"due", &Goal::due, DueDateCodec{}),
    json::field(u"projects", &Goal::projects), json::field(u"setAt", &Goal::setAt, json::codec::internetDate),
    json::field(u"reachedAt", &Goal::reachedAt, json::codec::internetDate));

} // namespace

Goal Goal::fromJson(const QJsonValue& value)
{
    return goalFields.read(value);
}

QJsonObject Goal::toJson() const
{
    return goalFields.write(*this);
}

QByteArray Goal::fileBytes(const QJsonArray& goals)
{
    return json::prettySorted(goals);
}

} // namespace tavrin
