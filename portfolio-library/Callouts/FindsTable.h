#pragma once

// The callout table `finds` as both programs see it: where the file lies and its columns.
// Both open it through sqlite::Connection (write-ahead log, busy time-out). The application
// creates and extends the table; the MCP server only adds `taken_by`.

#include "portfolio-library/SqliteConnection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrin::findsTable {

// Support folder + "wibbelt.db" for the release domain, else "wibbelt-<domain>.db".
QString databasePath(const QString& domain);

// Dates in the table: seconds since 1970-01-01 UTC as a real, fractions kept.
double toColumnDate(const QDateTime& date);
QDateTime fromColumnDate(double seconds);

// The 21 columns in table order.
const QStringList& columns();

// Creates the table and adds the later columns that are missing; each failed statement is
// handed to `onError` and the migration goes on.
void migrate(sqlite::Connection& db, const std::function<void(const QString&)>& onError);

// Adds one column when the table lacks it. `name` and `type` are names from the code.
bool ensureColumn(sqlite::Connection& db, const QString& name, const QString& type, QString* error = nullptr);

} // namespace tavrin::findsTable
