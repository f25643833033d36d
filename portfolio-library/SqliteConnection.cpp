#include "portfolio-library/SqliteConnection.h"

#include "common/FileDescriptor.h"
#include "common/OwnFolders.h"

#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include <fcntl.h>

namespace tavrin::sqlite {

Statement::Statement(sqlite3* db, const QString& sql)
{
    if (!db)
        return;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

void Statement::bind(int position, const Value& value)
{
    if (const auto* text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        sqlite3_bind_text(m_statement, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else if (const auto* real = std::get_if<double>(&value)) {
        sqlite3_bind_double(m_statement, position, *real);
    } else if (const auto* bytes = std::get_if<QByteArray>(&value)) {
        // A zero-length BLOB must stay a BLOB: binding a null pointer would store NULL.
        if (bytes->isEmpty())
            sqlite3_bind_zeroblob(m_statement, position, 0);
        else
            sqlite3_bind_blob(m_statement, position, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(m_statement, position);
    }
}

void Statement::bindText(int position, const std::optional<QString>& text)
{
    bind(position, text ? Value(*text) : Value());
}

int Statement::step()
{
    return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    return optionalText(column).value_or(QString());
}

std::optional<QString> Statement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::optional<QByteArray> Statement::blob(int column) const
{
    if (isNull(column))
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray(bytes, sqlite3_column_bytes(m_statement, column));
}

namespace {

// A database in the program's own folders holds the user's captures: it is made owner-only, not
// with SQLite's 0644, and one made wider before is narrowed with its journal files. SQLite gives
// the journal files it makes the database's mode.
void keepOwnersOnly(const QString& path, Connection::Access access)
{
    if (!ownFolders::contains(path))
        return;
    if (access == Connection::Access::CreateIfMissing)
        FileDescriptor(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    for (const QString& file : QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        ownFolders::keepOwnersOnly(file);
}

} // namespace

std::unique_ptr<Connection> Connection::open(const QString& path, Access access, QString* error)
{
    const int flags = SQLITE_OPEN_READWRITE | (access == Access::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    keepOwnersOnly(path, access);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Connection> connection(new Connection(db));
    sqlite3_busy_handler(db, &Connection::waitForLock, connection.get());
    // The mode is stored in the file; when another connection keeps it from switching now,
    // the busy time-out still serialises the writers.
    connection->exec(QStringLiteral("PRAGMA journal_mode=WAL;"));
    return connection;
}

Connection::~Connection()
{
    checkpoint();
    sqlite3_close(m_db);
}

// SQLite's own wait sleeps up to 100 ms between looks. The MCP server writes an agent's session
// as a series of short transactions and leaves the lock free for well under a millisecond
// between them, so looks 100 ms apart missed every gap of a session longer than the time-out
// and the write failed, the lock free many times meanwhile. A look every millisecond finds a gap.
int Connection::waitForLock(void* connection, int looks)
{
    if (looks >= static_cast<Connection*>(connection)->m_waitMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

bool Connection::checkpoint()
{
    // A quit must not wait a write's whole time-out for a reader of the other program.
    m_waitMs = checkpointWaitMs;
    const bool emptied = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr)
        == SQLITE_OK;
    m_waitMs = busyTimeoutMs;
    return emptied;
}

QString Connection::errorMessage() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database");
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

bool Connection::exec(const QString& sql, QString* error)
{
    char* message = nullptr;
    const int result = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (result != SQLITE_OK && error)
        *error = message ? QString::fromUtf8(message) : errorMessage();
    sqlite3_free(message);
    return result == SQLITE_OK;
}

QSet<QString> Connection::columns(const QString& table)
{
    // `table` is always a name from the code; PRAGMA takes no parameters.
    Statement statement(m_db, QStringLiteral("PRAGMA table_info(%1);").arg(table));
    QSet<QString> names;
    while (statement.prepared() && statement.step() == SQLITE_ROW)
        names.insert(statement.text(1));
    return names;
}

} // namespace tavrin::sqlite
