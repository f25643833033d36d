#include "portfolio-library/Callouts/FindsTable.h"

#include "common/Locations.h"

#include <QTimeZone>

#include <cmath>

namespace tavrin::findsTable {

namespace {

const QString table = QStringLiteral("finds");

const QString createStatement = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS finds ("
    "id TEXT PRIMARY KEY, captured_at REAL NOT NULL, source TEXT NOT NULL, raw_value TEXT NOT NULL, "
    "kind TEXT NOT NULL, title TEXT, summary TEXT, what_for TEXT, status TEXT NOT NULL DEFAULT 'new', "
    "review_at REAL, related TEXT, embedding BLOB);");

// Added after the first release, in this order, each as plain TEXT.
const QStringList laterColumns{
    QStringLiteral("project"),    QStringLiteral("area"),       QStringLiteral("assigned_by"),
    QStringLiteral("ztype"),      QStringLiteral("clean_text"), QStringLiteral("place"),
    QStringLiteral("photo_path"), QStringLiteral("answer"),     QStringLiteral("taken_by")};

} // namespace

QString databasePath(const QString& domain)
{
    const QString name = domain == locations::releaseBundleIdentifier() ? QStringLiteral("wibbelt.db")
                                                                        : QStringLiteral("wibbelt-%1.db").arg(domain);
    return locations::supportDir() + QLatin1Char('/') + name;
}

double toColumnDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime fromColumnDate(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), QTimeZone::utc());
}

const QStringList& columns()
{
    static const QStringList all = QStringList{QStringLiteral("id"),      QStringLiteral("captured_at"),
                                               QStringLiteral("source"),  QStringLiteral("raw_value"),
                                               QStringLiteral("kind"),    QStringLiteral("title"),
                                               QStringLiteral("summary"), QStringLiteral("what_for"),
                                               QStringLiteral("status"),  QStringLiteral("review_at"),
                                               QStringLiteral("related"), QStringLiteral("embedding")}
        + laterColumns;
    return all;
}

bool ensureColumn(sqlite::Connection& db, const QString& name, const QString& type, QString* error)
{
    if (db.columns(table).contains(name))
        return true;
    return db.exec(QStringLiteral("ALTER TABLE finds ADD COLUMN %1 %2;").arg(name, type), error);
}

void migrate(sqlite::Connection& db, const std::function<void(const QString&)>& onError)
{
    QString error;
    if (!db.exec(createStatement, &error))
        onError(error);
    for (const QString& column : QStringList{QStringLiteral("related")} + laterColumns)
        if (!ensureColumn(db, column, QStringLiteral("TEXT"), &error))
            onError(error);
}

} // namespace tavrin::findsTable
