#include "portfolio-library/Callouts/FindsTable.h"

#include "common/Locations.h"

#include <QTimeZone>

#include <array>

#include <cmath>

namespace tavrin::findsTable {

namespace {

// The table's text lives in the binary and is never destroyed: a pool job that opens the
// database as the process ends still reads it while the main thread runs the destructors of
// the statics.
constexpr QStringView table = u"finds";

constexpr QStringView createStatement =
    u"CREATE TABLE IF NOT EXISTS finds ("
    u"id TEXT PRIMARY KEY, captured_at REAL NOT NULL, source TEXT NOT NULL, raw_value TEXT NOT NULL, "
    u"kind TEXT NOT NULL, title TEXT, summary TEXT, what_for TEXT, status TEXT NOT NULL DEFAULT 'new', "
    u"review_at REAL, related TEXT, embedding BLOB);";

constexpr std::array<QStringView, 12> firstColumns{u"id",     u"captured_at", u"source",  u"raw_value",
                                                   u"kind",   u"title",       u"summary", u"what_for",
                                                   u"status", u"review_at",   u"related", u"embedding"};

// Added after the first release, in this order, each as plain TEXT.
constexpr std::array<QStringView, 9> laterColumns{u"project", u"area",       u"assigned_by", u"ztype",   u"clean_text",
                                                  u"place",   u"photo_path", u"answer",      u"taken_by"};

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
    // Made once and never destroyed, for the same reason as the statements above.
    static const QStringList& all = *[] {
        auto* names = new QStringList;
        for (const QStringView name : firstColumns)
            names->append(name.toString());
        for (const QStringView name : laterColumns)
            names->append(name.toString());
        return names;
    }();
    return all;
}

bool ensureColumn(sqlite::Connection& db, const QString& name, const QString& type, QString* error)
{
    if (db.columns(table.toString()).contains(name))
        return true;
    return db.exec(QStringLiteral("ALTER TABLE finds ADD COLUMN %1 %2;").arg(name, type), error);
}

void migrate(sqlite::Connection& db, const std::function<void(const QString&)>& onError)
{
    QString error;
    if (!db.exec(createStatement.toString(), &error))
        onError(error);
    // "related" came after the first release too, before it joined the statement above.
    if (!ensureColumn(db, QStringLiteral("related"), QStringLiteral("TEXT"), &error))
        onError(error);
    for (const QStringView column : laterColumns)
        if (!ensureColumn(db, column.toString(), QStringLiteral("TEXT"), &error))
            onError(error);
}

} // namespace tavrin::findsTable
