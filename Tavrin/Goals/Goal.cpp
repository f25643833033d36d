#include "Tavrin/Goals/Goal.h"

#include "common/Dates.h"
#include "common/Json.h"
#include "common/Uuid.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace tavrin {

namespace {

// Whole seconds with "Z" or an offset: the form the server's reader accepts.
QDateTime internetDate(const json::ObjectReader& reader, const QString& key)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    const QString text = reader.required<QString>(key);
    const auto parsed = form.match(text).hasMatch() ? dates::parseIso8601(text) : std::nullopt;
    if (!parsed)
        throw json::DecodeError(key + QStringLiteral(": not an internet date-time: ") + text);
    return *parsed;
}

} // namespace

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
    goal.due = internetDate(reader, QStringLiteral("due"));
    for (const QString& project : reader.required<std::vector<QString>>(QStringLiteral("projects")))
        goal.projects << project;
    goal.setAt = internetDate(reader, QStringLiteral("setAt"));
    if (reader.has(QStringLiteral("reachedAt")))
        goal.reachedAt = internetDate(reader, QStringLiteral("reachedAt"));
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

} // namespace tavrin
