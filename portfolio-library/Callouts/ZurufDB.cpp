/*
 * Lists, adds and changes callouts in an existing database file, with a fresh connection for each
 * call that ends with it, so no database state is carried between calls. The file is not created
 * here: open() takes a missing one for an empty list, insert() and update() for a failure. open()
 * explains its failures in words, while the other two return just absent or false. Changes reach
 * rows whose status is new or reviewed; marking one as used closes it to further updates.
 */
#include "portfolio-library/Callouts/ZurufDB.h"

#include "common/Dates.h"
#include "common/Text.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindsTable.h"
#include "portfolio-library/HandedText.h"
#include "portfolio-library/SqliteConnection.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <sqlite3.h>

namespace tavrin {

namespace {

constexpr qsizetype maxTitleLength = 70;

std::unique_ptr<sqlite::Connection> connect(const QString& path)
{
    // A missing file and a failed open both give null, which the callers treat alike.
    if (!QFileInfo::exists(path))
        return nullptr;
    return sqlite::Connection::open(path, sqlite::Connection::Access::ExistingOnly);
}

ZurufDB::Row readRow(const sqlite::Statement& row)
{
    return {
        row.text(0),
        findsTable::fromColumnDate(row.real(1)),
        row.text(2),
        row.optionalText(3),
        row.optionalText(4),
        row.optionalText(5),
        row.optionalText(6),
        row.optionalText(7),
        row.optionalText(8).value_or(QStringLiteral("new")),
        row.optionalText(9),
        row.optionalText(10),
        row.optionalText(11).value_or(QStringLiteral("text")),
        row.optionalText(12),
    };
}

// Untyped rows show in the Inbox only as text; links never do.
bool belongsInInbox(const ZurufDB::Row& row)
{
    // An absent type differs from "link", so the second half decides: an untyped row of kind
    // "text" is kept and one of kind "url" is not, while a row typed "idee" is kept whatever its
    // kind.
    return row.type != QStringLiteral("link") && (row.type || row.kind == QStringLiteral("text"));
}

} // namespace

const QStringList& ZurufDB::types()
{
    static const QStringList all{QStringLiteral("idee"), QStringLiteral("problem"), QStringLiteral("frage"),
                                 QStringLiteral("auftrag"), QStringLiteral("notiz")};
    return all;
}

QString ZurufDB::defaultPath(const QString& domain)
{
    return findsTable::databasePath(domain);
}

QString ZurufDB::titleFor(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    // Empty lines are skipped: a line break followed by "Milk" and "Bread" on two lines gives
    // "Milk". Text made of nothing but line breaks leaves no lines and is used whole.
    const QStringList lines = text.split(lineBreaks, Qt::SkipEmptyParts);
    const QString title = lines.isEmpty() ? text : lines.first();
    if (text::graphemeCount(title) <= maxTitleLength)
        return title;
    // The ellipsis takes one place of the 70: a line of 71 graphemes keeps 69 and ends at 70.
    // Counting graphemes keeps an accented letter or emoji from being cut apart.
    return text::graphemePrefix(title, maxTitleLength - 1) + QStringLiteral("…");
}

Result<std::vector<ZurufDB::Row>> ZurufDB::open(const std::optional<QString>& project) const
{
    using Rows = Result<std::vector<Row>>;
    // exists() follows links, so it is false for a link whose target is gone. Such a link goes on
    // to the open and its error, and is not taken for an empty list.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return Rows::success({});
    QString error;
    const auto db = sqlite::Connection::open(path, sqlite::Connection::Access::ExistingOnly, &error);
    if (!db)
        return Rows::failure(error.isEmpty() ? QStringLiteral("could not be opened") : error);
    // Naming a column the table lacks would make the prepare fail. Selecting NULL in its place
    // keeps the 13 positions that readRow() counts on.
    const QString takenBy = db->columns(QStringLiteral("finds")).contains(QStringLiteral("taken_by"))
        ? QStringLiteral("taken_by")
        : QStringLiteral("NULL");
    const QString where = project ? QStringLiteral("project = ?") : QStringLiteral("project IS NULL AND area IS NULL");
    sqlite::Statement statement(
        db->handle(),
        QStringLiteral("SELECT id, captured_at, raw_value, title, clean_text, summary, ztype, project, status, %1"
                       ", answer, kind, source\nFROM finds WHERE status IN ('new','reviewed') AND %2"
                       "\nORDER BY captured_at DESC LIMIT 100;")
            .arg(takenBy, where));
    if (!statement.prepared())
        return Rows::failure(db->errorMessage());
    if (project)
        statement.bindText(1, *project);
    std::vector<Row> rows;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
        Row row = readRow(statement);
        // The 100 rows are counted before this test, so the Inbox list can be shorter: 100 rows
        // read with 30 links among them give at most 70.
        if (project || belongsInInbox(row))
            rows.push_back(std::move(row));
    }
    // An error midway discards the rows read so far, so a partial list is not passed off as a full
    // one.
    if (result != SQLITE_DONE)
        return Rows::failure(db->errorMessage());
    return Rows::success(std::move(rows));
}

std::optional<QString> ZurufDB::insert(const QString& text, const QString& type, const std::optional<QString>& project,
                                       const QString& source) const
{
    if (!handedText::fits(text))
        return std::nullopt;
    const auto db = connect(path);
    if (!db)
        return std::nullopt;
    const auto columns = db->columns(QStringLiteral("finds"));
    // Nothing is added to the table here; if one of these columns is missing, the callout is
    // refused before a statement is built.
    for (const char* needed : {"project", "assigned_by", "ztype", "clean_text", "title"})
        if (!columns.contains(QLatin1String(needed)))
            return std::nullopt;
    sqlite::Statement statement(
        db->handle(),
        QStringLiteral("INSERT INTO finds (id, captured_at, source, raw_value, kind, title, status, project, "
                       "assigned_by, ztype, clean_text)\nVALUES (?, ?, ?, ?, 'text', ?, 'reviewed', ?, ?, ?, ?);"));
    if (!statement.prepared())
        return std::nullopt;
    const QString id = uuids::toText(QUuid::createUuid());
    statement.bindText(1, id);
    statement.bind(2, findsTable::toColumnDate(dates::now()));
    statement.bindText(3, source);
    statement.bindText(4, text);
    statement.bindText(5, titleFor(text));
    statement.bindText(6, project);
    // "du" is recorded only along with a project; without one there is no placement to attribute.
    statement.bindText(7, project ? std::optional<QString>(QStringLiteral("du")) : std::nullopt);
    statement.bindText(8, type);
    statement.bindText(9, text);
    if (statement.step() != SQLITE_DONE)
        return std::nullopt;
    return id;
}

bool ZurufDB::update(const QString& id, const std::optional<QString>& takenBy, bool done,
                     const std::optional<QString>& note) const
{
    const auto db = connect(path);
    if (!db)
        return false;
    QStringList assignments;
    QStringList values;
    // Has to come before the prepare below, which fails on a column that does not exist yet.
    if (takenBy) {
        // Older tables lack the column; without it the taker cannot be recorded.
        if (!findsTable::ensureColumn(*db, QStringLiteral("taken_by"), QStringLiteral("TEXT")))
            return false;
        assignments << QStringLiteral("taken_by = ?");
        values << *takenBy;
    }
    // Has no question mark, so it adds nothing to `values`; the other assignments add one each, in
    // the same order.
    if (done)
        assignments << QStringLiteral("status = 'used'");
    if (note) {
        // In SQL, NULL joined with text is NULL, so COALESCE lets a first note stand alone. With
        // "A" stored, the note "B" gives "A", a blank line and "B". TRIM takes spaces off both
        // ends.
        assignments << QStringLiteral("answer = TRIM(COALESCE(answer || char(10) || char(10), '') || ?)");
        values << *note;
    }
    if (assignments.isEmpty())
        return false;
    sqlite::Statement statement(db->handle(),
                                QStringLiteral("UPDATE finds SET %1 WHERE UPPER(id) = UPPER(?) AND status IN "
                                               "('new','reviewed');")
                                    .arg(assignments.join(QStringLiteral(", "))));
    if (!statement.prepared())
        return false;
    // The id belongs to the last question mark, after those of the assignments.
    values << id;
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bindText(int(i) + 1, values.at(i));
    // An unknown id or a closed row matches nothing and still ends with SQLITE_DONE, so the count
    // has to confirm the change.
    return statement.step() == SQLITE_DONE && db->changes() == 1;
}

} // namespace tavrin
