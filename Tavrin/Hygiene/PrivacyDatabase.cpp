/*
 * Turns rows of the access table into grants through SQLite. read builds a file address, and query
 * opens it, runs one fixed statement and converts each row with rowGrant. Only a failed open or
 * prepare leads read to its second attempt: a database without matching rows is an empty result,
 * not a failure.
 */
#include "Tavrin/Hygiene/PrivacyDatabase.h"

#include <QUrl>

#include <sqlite3.h>

namespace tavrin::PrivacyDatabase {

namespace {

using Freigaben::Grant;

constexpr char granted[] = "SELECT service, client, client_type, last_modified, indirect_object_identifier "
                           "FROM access WHERE auth_value IN (2, 3)";

std::optional<QString> textColumn(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return std::nullopt;
    // The length is asked for after the text, because sqlite3_column_text may convert the value
    // and the count must be that of the UTF-8 form.
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

std::optional<Grant> rowGrant(sqlite3_stmt* statement, bool system)
{
    // The column numbers follow the order of the SELECT list, so the two must change together.
    const std::optional<QString> service = textColumn(statement, 0);
    const std::optional<QString> client = textColumn(statement, 1);
    if (!service || !client)
        return std::nullopt;
    Grant grant{.service = *service, .client = *client, .system = system};
    if (const sqlite3_int64 modified = sqlite3_column_int64(statement, 3); modified > 0)
        grant.granted = QDateTime::fromSecsSinceEpoch(modified, Qt::UTC);
    if (const std::optional<QString> target = textColumn(statement, 4);
        target && !target->isEmpty() && *target != u"UNUSED")
        grant.target = *target;
    grant.isPath = sqlite3_column_int(statement, 2) == 1;
    return grant;
}

std::optional<std::vector<Grant>> query(const QByteArray& address, bool system)
{
    sqlite3* db = nullptr;
    std::optional<std::vector<Grant>> found;
    if (sqlite3_open_v2(address.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, granted, int(sizeof granted), &statement, nullptr) == SQLITE_OK) {
            found.emplace();
            while (sqlite3_step(statement) == SQLITE_ROW)
                if (std::optional<Grant> grant = rowGrant(statement, system))
                    found->push_back(std::move(*grant));
        }
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return found;
}

} // namespace

QByteArray uri(const QString& path, const QByteArray& query)
{
    // The slash is exempt from encoding: "/a b?c" with "mode=ro" becomes
    // "file:/a%20b%3Fc?mode=ro".
    return "file:" + QUrl::toPercentEncoding(path, "/") + '?' + query;
}

std::optional<std::vector<Grant>> read(const QString& path, bool system)
{
    if (std::optional<std::vector<Grant>> found = query(uri(path, "mode=ro"), system))
        return found;
    // An immutable file is read without locks or change detection, so this comes second.
    return query(uri(path, "mode=ro&immutable=1"), system);
}

} // namespace tavrin::PrivacyDatabase
