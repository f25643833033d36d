#include "Tavrin/Goals/Goal.h"

#include "Tavrin/Goals/InternetDate.h"
#include "common/Json.h"
#include "common/Uuid.h"

#include <QJsonArray>

namespace tavrin {

QString Goal::selectionKey() const
{
    return QStringLiteral("goal:") + uuids::toText(id);
}

Goal Goal::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    Goal goal;
    goal.id = uuids::required(reader, QStringLiteral("id"));
    goal.text = reader.required<QString>(QStringLiteral("text"));
    goal.due = internetDate::requiredDue(reader, QStringLiteral("due"));
    for (const QString& project : reader.required<std::vector<QString>>(QStringLiteral("projects")))
        goal.projects << project;
    goal.setAt = internetDate::required(reader, QStringLiteral("setAt"));
    goal.reachedAt = internetDate::optional(reader, QStringLiteral("reachedAt"));
    return goal;
}

QJsonObject Goal::toJson() const
{
    json::ObjectWriter writer;
    writer.set(QStringLiteral("id"), uuids::toText(id));
    writer.set(QStringLiteral("text"), text);
    writer.setIsoDate(QStringLiteral("due"), due);
    writer.set(QStringLiteral("projects"), QJsonArray::fromStringList(projects));
    writer.setIsoDate(QStringLiteral("setAt"), setAt);
    writer.setIsoDate(QStringLiteral("reachedAt"), reachedAt);
    return writer.object();
}

QByteArray Goal::fileBytes(const QJsonArray& goals)
{
    return json::prettySorted(goals);
}

} // namespace tavrin
