#include "portfolio-library/GoalsFile.h"

#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/Locations.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace tavrin::GoalsFile {

namespace {

struct Row {
    QString text;
    QDateTime due;
    QStringList projects;
    bool reached = false;
};

// Internet date-time with whole seconds; fractional seconds are not the goals file's form.
QDateTime internetDate(const QJsonValue& value, const QString& key)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"));
    const QString text = json::decode<QString>(value, key);
    const auto parsed = form.match(text).hasMatch() ? dates::parseIso8601(text) : std::nullopt;
    if (!parsed)
        throw json::DecodeError(key + QStringLiteral(": not an ISO 8601 date-time"));
    return *parsed;
}

Row decodeRow(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    Row row;
    row.text = reader.required<QString>(QStringLiteral("text"));
    row.due = internetDate(reader.object().value(QStringLiteral("due")), QStringLiteral("due"));
    for (const QString& project : reader.required<std::vector<QString>>(QStringLiteral("projects")))
        row.projects << project;
    if (reader.has(QStringLiteral("reachedAt"))) {
        internetDate(reader.object().value(QStringLiteral("reachedAt")), QStringLiteral("reachedAt"));
        row.reached = true;
    }
    return row;
}

QString resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

QString url(const QString& domain)
{
    return locations::supportDir() + QLatin1Char('/')
        + locations::supportFileNameForDomain(QStringLiteral("goals"), QStringLiteral(".json"), domain);
}

std::optional<std::pair<QString, QString>> nearestOpen(const QString& projectPath, const QString& goalsFile)
{
    const auto bytes = files::readAll(goalsFile);
    if (!bytes)
        return std::nullopt;
    std::vector<Row> rows;
    try {
        const QJsonValue document = json::parseValue(*bytes);
        if (!document.isArray())
            return std::nullopt;
        for (const QJsonValue& goal : document.toArray())
            rows.push_back(decodeRow(goal));
    } catch (const json::DecodeError&) {
        return std::nullopt; // one bad goal makes the whole file unreadable for the server
    }
    const QString project = resolved(projectPath);
    const Row* pick = nullptr;
    for (const Row& row : rows) {
        if (row.reached)
            continue;
        const bool belongs = std::any_of(row.projects.begin(), row.projects.end(),
                                         [&](const QString& p) { return resolved(p) == project; });
        if (belongs && (!pick || row.due < pick->due))
            pick = &row;
    }
    if (!pick)
        return std::nullopt;
    return std::make_pair(pick->text, dates::toIso8601(pick->due));
}

} // namespace tavrin::GoalsFile
