#pragma once

// A thin owner of one SQLite connection and its statements. Values always travel as bound
// parameters; SQL texts are fixed in the code.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace tavrin::sqlite {

// NULL, text, real or BLOB: the values the callout table holds.
using Value = std::variant<std::monostate, QString, double, QByteArray>;

class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return m_statement != nullptr; }

    // Positions start at 1.
    void bind(int position, const Value& value);
    void bindText(int position, const QString& text) { bind(position, Value(text)); }
    void bindText(int position, const std::optional<QString>& text);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();

    bool isNull(int column) const;
    QString text(int column) const; // NULL reads as ""
    std::optional<QString> optionalText(int column) const;
    double real(int column) const; // NULL reads as 0
    std::optional<QByteArray> blob(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
};

class Connection {
public:
    enum class Access { CreateIfMissing, ExistingOnly };

    // How long a statement waits for the other program's lock before it fails: so many looks,
    // a millisecond apart (a busy machine stretches the wait rather than cutting the looks).
    static constexpr int busyTimeoutMs = 3000;

    // Opens read-write, sets the busy time-out and write-ahead logging, so that readers never
    // block the writer and a write meets a lock by waiting rather than failing.
    // Absent on failure, with SQLite's message in `error`.
    static std::unique_ptr<Connection> open(const QString& path, Access access, QString* error = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    QString errorMessage() const;
    // Rows changed by the last statement.
    int changes() const;
    // Runs a statement without results; false with the message in `error` when it fails.
    bool exec(const QString& sql, QString* error = nullptr);
    // Column names of `table`; empty when it cannot be read.
    QSet<QString> columns(const QString& table);
    // Moves the write-ahead log into the database file and empties it, so that a copy of the
    // file alone (a backup, a sync) holds every committed write. Waits at most
    // checkpointWaitMs for another program's readers; false when they kept it from finishing.
    // Closing the connection does it too.
    bool checkpoint();

    static constexpr int checkpointWaitMs = 500;

private:
    explicit Connection(sqlite3* db) : m_db(db) {}
    // SQLite's busy handler: true (go on waiting) for the first `m_waitMs` looks.
    static int waitForLock(void* connection, int looks);

    sqlite3* m_db = nullptr;
    int m_waitMs = busyTimeoutMs;
};

} // namespace tavrin::sqlite
