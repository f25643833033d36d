#include "portfolio-library/GoalsFile.h"

#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "common/RecordFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace tavrin::GoalsFile {

namespace {

struct Row {
    QString text;
    QDate due;
    QStringList projects;
    bool reached = false;
};

// Internet date-time with whole seconds; fractional seconds are not the goals file's form.
QDateTime internetDate(const QJsonValue& value, const QString& key)
{
    const QString text = json::decode<QString>(value, key);
    const auto parsed = dates::parseInternetDateTime(text);
    if (!parsed)
        throw json::DecodeError(key + QStringLiteral(": not an ISO 8601 date-time"));
    return *parsed;
}

Row decodeRow(const QJsonValue& value, const QTimeZone& zone)
{
    const json::ObjectReader reader(value);
    Row row;
    row.text = reader.required<QString>(QStringLiteral("text"));
    const auto due = parseDue(reader.required<QString>(QStringLiteral("due")));
    if (!due)
        throw json::DecodeError(QStringLiteral("due: not a day or an ISO 8601 date-time"));
    row.due = dueDay(*due, zone);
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

std::optional<QDateTime> parseDue(const QString& text)
{
    static const QRegularExpression dayForm(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dayForm.match(text).hasMatch()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? std::optional(QDateTime(day, QTime(0, 0), Qt::UTC)) : std::nullopt;
    }
    return dates::parseInternetDateTime(text);
}

QDate dueDay(const QDateTime& stored, const QTimeZone& zone)
{
    const QDateTime utc = stored.toUTC();
    if (utc.time() == QTime(0, 0))
        return utc.date();
    const QDateTime local = stored.toTimeZone(zone);
    if (local.time() == QTime(0, 0))
        return local.date();
    // A local midnight east of UTC lies late on the day before, west of it early on the day.
    return utc.addSecs(12 * 3600 - 1).date();
}

QDateTime storedDue(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

std::optional<std::pair<QString, QDate>> nearestOpen(const QString& projectPath, const QString& goalsFile,
                                                     const QTimeZone& zone)
{
    // The user's own goals, read as the application reads them: also through a link to a file of theirs.
    const auto bytes = files::readAll(goalsFile, files::cap::record, files::Links::toOwnFile);
    if (!bytes)
        return std::nullopt;
    // Read entry by entry as the application reads it: a goal that does not decode, or holds text
    // that is not UTF-8, costs only itself.
    RecordFile::Report report;
    const std::vector<std::pair<qsizetype, QJsonValue>> goals = RecordFile::entries(*bytes, report);
    if (report.unreadable)
        return std::nullopt;
    std::vector<Row> rows;
    for (const auto& [number, goal] : goals) {
        try {
            rows.push_back(decodeRow(goal, zone));
        } catch (const json::DecodeError&) {
        }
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
    return std::make_pair(pick->text, pick->due);
}

} // namespace tavrin::GoalsFile
