#pragma once

// A second, plain SQLite connection to the callout file: what another program (or an older
// release) would do to it, without any of our code in between.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtTest>

#include <sqlite3.h>

namespace tavrin::test {

// An id as the callout file stores it: upper case, without braces.
inline QString storedId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class RawDatabase {
public:
    explicit RawDatabase(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~RawDatabase() { sqlite3_close(m_db); }

    bool exec(const QString& sql)
    {
        char* message = nullptr;
        const bool ok = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok)
            qWarning("sql failed: %s", message);
        sqlite3_free(message);
        return ok;
    }

    // The first column of every row, as text ("NULL" for NULL).
    QStringList column(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        QStringList values;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {QStringLiteral("prepare failed")};
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << (sqlite3_column_type(statement, 0) == SQLITE_NULL
                           ? QStringLiteral("NULL")
                           : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
        sqlite3_finalize(statement);
        return values;
    }

    QString value(const QString& sql)
    {
        const QStringList values = column(sql);
        return values.isEmpty() ? QStringLiteral("no row") : values.first();
    }

    QStringList columnNames() { return column(QStringLiteral("SELECT name FROM pragma_table_info('finds');")); }

private:
    sqlite3* m_db = nullptr;
};

// The table as the first release made it, before the later columns.
inline constexpr char oldFindsTable[] =
    "CREATE TABLE finds (id TEXT PRIMARY KEY, captured_at REAL NOT NULL, source TEXT NOT NULL, "
    "raw_value TEXT NOT NULL, kind TEXT NOT NULL, title TEXT, summary TEXT, what_for TEXT, "
    "status TEXT NOT NULL DEFAULT 'new', review_at REAL, related TEXT, embedding BLOB);";

// Damages a callout file as a failing disk would: enough rows for the table to span many pages,
// then every page after the first (the schema stays) overwritten. Returns the bytes as left.
inline QByteArray damagePages(const QString& path)
{
    {
        RawDatabase raw(path);
        if (!raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                     "INSERT INTO finds (id, captured_at, source, raw_value, kind, status) "
                                     "SELECT 'FILL-' || i, i, 'mac', printf('%.500c', 'x'), 'text', 'new' FROM n;"))
            || !raw.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"))) // all of it in the file itself
            return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() <= 8192)
        return {};
    file.seek(4096);
    file.write(QByteArray(file.size() - 4096, '\x5a'));
    file.close();
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace tavrin::test
