/*
 * Keeps finds in the SQLite table through one connection, opened by the first call that needs it
 * and kept until the store goes. Each access to the database takes the mutex first, then runs
 * openIfNeeded(), except checkpoint(), which does not open anything. Writing goes through
 * columnValues() and reading through decodeRow(); both rely on the column order of
 * findsTable::columns(). Failures come back as return values and mostly go to the log as well;
 * all() also leaves its reason in m_readProblem.
 */
#include "portfolio-library/Callouts/FindStore.h"

#include "common/Json.h"
#include "common/Locations.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindsTable.h"
#include "portfolio-library/HandedText.h"
#include "portfolio-library/PortfolioLog.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <sqlite3.h>

namespace tavrin {

namespace {

template <typename E>
sqlite::Value optionalEnum(const std::optional<E>& value)
{
    return value ? sqlite::Value(enumToString(*value)) : sqlite::Value();
}

sqlite::Value optionalText(const std::optional<QString>& text)
{
    return text ? sqlite::Value(*text) : sqlite::Value();
}

// Little-endian IEEE-754 singles, four bytes each.
QByteArray encodeEmbedding(const std::vector<float>& vector)
{
    // The bytes may start uninitialized because the loop fills them all: 3 floats make 12 bytes.
    QByteArray bytes(qsizetype(vector.size() * 4), Qt::Uninitialized);
    for (size_t i = 0; i < vector.size(); ++i)
        qToLittleEndian(vector[i], bytes.data() + i * 4);
    return bytes;
}

std::optional<std::vector<float>> decodeEmbedding(const std::optional<QByteArray>& bytes)
{
    // An empty vector is stored as zero bytes, so it comes back as absent and not as an empty
    // vector.
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    std::vector<float> vector;
    // An incomplete last group is dropped: 10 bytes give 2 floats.
    for (qsizetype offset = 0; offset + 4 <= bytes->size(); offset += 4)
        vector.push_back(qFromLittleEndian<float>(bytes->constData() + offset));
    return vector;
}

std::optional<Find::Place> decodePlace(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    try {
        return Find::Place::fromJson(json::parseValue(text->toUtf8()));
    } catch (const json::DecodeError&) {
        // A damaged place costs the find its place, not the whole row.
        return std::nullopt;
    }
}

std::optional<QUuid> parseUuid(const std::optional<QString>& text)
{
    return text ? uuids::fromText(*text) : std::nullopt;
}

// Columns in table order: id, captured_at, source, raw_value, kind, title, summary, what_for,
// status, review_at, related, embedding, project, area, assigned_by, ztype, clean_text, place,
// photo_path, answer, taken_by.
std::optional<Find> decodeRow(const sqlite::Statement& row)
{
    // The id is the one column a row cannot do without, since lookup(), update() and remove() find
    // rows by it. The other columns fall back to a default or to absent.
    const auto id = parseUuid(row.optionalText(0));
    if (!id)
        return std::nullopt;
    Find find;
    find.id = *id;
    find.capturedAt = findsTable::fromColumnDate(row.real(1));
    find.source = row.text(2);
    find.rawValue = row.text(3);
    // Unknown text reads as Text here and as New for the status. The fallback is not written back
    // by itself: update() compares two encoded copies that both carry it, so the stored text stays
    // until that field is changed.
    find.kind = enumFromString<Find::Kind>(row.text(4)).value_or(Find::Kind::Text);
    find.title = row.optionalText(5);
    find.summary = row.optionalText(6);
    find.whatFor = row.optionalText(7);
    find.status = enumFromString<Find::Status>(row.text(8)).value_or(Find::Status::New);
    if (!row.isNull(9))
        find.reviewAt = findsTable::fromColumnDate(row.real(9));
    find.related = FindStore::decodeRelated(row.optionalText(10));
    find.embedding = decodeEmbedding(row.blob(11));
    find.project = row.optionalText(12);
    find.area = parseUuid(row.optionalText(13));
    find.assignedBy = enumFromString<Find::Assignment>(row.text(14));
    find.type = enumFromString<ZurufType>(row.text(15));
    find.text = row.optionalText(16);
    find.place = decodePlace(row.optionalText(17));
    find.photoPath = row.optionalText(18);
    find.answer = row.optionalText(19);
    find.takenBy = row.optionalText(20);
    return find;
}

void logError(const QString& message)
{
    qCCritical(lcPortfolio).noquote() << message;
}

} // namespace

FindStore::FindStore(std::optional<QString> databaseURL) : m_url(databaseURL.value_or(defaultURL()))
{
}

FindStore::~FindStore() = default;

QString FindStore::defaultURL()
{
    // Unlike other support files, the database keeps its plain name without a bundle identifier.
    const QString domain = locations::bundleIdentifier().value_or(locations::releaseBundleIdentifier());
    const QString path = findsTable::databasePath(domain);
    // SQLite creates a missing database file but not the folder around it, so the folder has to be
    // there before the open.
    locations::ensureDir(QFileInfo(path).absolutePath()); // a failure shows when the open fails
    return path;
}

void FindStore::openIfNeeded()
{
    // Callers hold m_mutex, because this sets m_didOpen, m_db and m_openError without locking.
    if (m_didOpen)
        return;
    // Set before the attempt, so a failed open is not tried again during the life of this store;
    // later calls find m_db null and give up at once.
    m_didOpen = true;
    QString error;
    m_db = sqlite::Connection::open(m_url, sqlite::Connection::Access::CreateIfMissing, &error);
    if (!m_db) {
        // The text is kept because the open happens once, while every later all() has to report
        // the reason again. The substitute keeps that reason from being blank.
        m_openError = error.isEmpty() ? QStringLiteral("could not be opened") : error;
        logError(QStringLiteral("FindStore: open failed at %1: %2").arg(m_url, error));
        return;
    }
    // Runs before any statement of the store, which names all the columns. A failed step is logged
    // and the connection stays in use.
    findsTable::migrate(*m_db,
                        [](const QString& message) { logError(QStringLiteral("FindStore exec failed: ") + message); });
}

std::vector<sqlite::Value> FindStore::columnValues(const Find& find)
{
    const auto related = encodeRelated(find.related);
    // The order must match findsTable::columns(), since insert() and update() pair value and
    // column by index alone. A new column needs its place here, in that list and in decodeRow().
    return {
        uuids::toText(find.id),
        findsTable::toColumnDate(find.capturedAt),
        find.source,
        find.rawValue,
        enumToString(find.kind),
        optionalText(find.title),
        optionalText(find.summary),
        optionalText(find.whatFor),
        enumToString(find.status),
        find.reviewAt ? sqlite::Value(findsTable::toColumnDate(*find.reviewAt)) : sqlite::Value(),
        optionalText(related),
        find.embedding ? sqlite::Value(encodeEmbedding(*find.embedding)) : sqlite::Value(),
        optionalText(find.project),
        find.area ? sqlite::Value(uuids::toText(*find.area)) : sqlite::Value(),
        optionalEnum(find.assignedBy),
        optionalEnum(find.type),
        optionalText(find.text),
        find.place ? sqlite::Value(QString::fromUtf8(json::compact(find.place->toJson()))) : sqlite::Value(),
        optionalText(find.photoPath),
        optionalText(find.answer),
        optionalText(find.takenBy),
    };
}

bool FindStore::insert(const Find& find)
{
    // Every way a callout comes in passes here: words past the cap are refused whole.
    if (!handedText::fits(find.rawValue)) {
        logError(QStringLiteral("FindStore insert refused: the words are too long (%1)")
                     .arg(handedText::tooLong(find.rawValue.size())));
        return false;
    }
    QMutexLocker lock(&m_mutex);
    openIfNeeded();
    if (!m_db)
        return false;
    const QStringList& columns = findsTable::columns();
    // One question mark for each column: 21 columns give 21, joined by commas.
    const QString placeholders = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    sqlite::Statement statement(
        m_db->handle(),
        QStringLiteral("INSERT INTO finds (%1) VALUES (%2);").arg(columns.join(QStringLiteral(", ")), placeholders));
    if (!statement.prepared()) {
        logError(QStringLiteral("FindStore insert prepare: ") + m_db->errorMessage());
        return false;
    }
    const auto values = columnValues(find);
    // SQLite counts parameters from 1, so values[0], the id, goes to parameter 1.
    for (size_t i = 0; i < values.size(); ++i)
        statement.bind(int(i) + 1, values[i]);
    // A plain INSERT meets the primary key here: a second row with the same id makes the step fail
    // and leaves the first row as it was.
    if (statement.step() != SQLITE_DONE) {
        logError(QStringLiteral("FindStore insert step: ") + m_db->errorMessage());
        return false;
    }
    return true;
}

bool FindStore::update(const Find& before, const Find& after)
{
    QMutexLocker lock(&m_mutex);
    // Both copies are compared in their stored form, so fields that encode alike count as equal,
    // such as an absent embedding column on both sides.
    const auto old = columnValues(before);
    const auto changed = columnValues(after);
    QStringList assignments;
    std::vector<sqlite::Value> bound;
    // Names and values grow in step, which keeps the question marks in the order of `bound`. If
    // just the status differs, the statement sets "status = ?" with the new status as parameter 1
    // and the id as parameter 2.
    for (size_t i = 1; i < changed.size(); ++i) // the id is never changed
        if (changed[i] != old[i]) {
            assignments << findsTable::columns().at(qsizetype(i)) + QStringLiteral(" = ?");
            bound.push_back(changed[i]);
        }
    // Decided before the database is touched, so an unchanged find gives true even if its row has
    // since been removed.
    if (assignments.isEmpty())
        return true;
    openIfNeeded();
    if (!m_db)
        return false;
    sqlite::Statement statement(
        m_db->handle(),
        QStringLiteral("UPDATE finds SET %1 WHERE id = ?;").arg(assignments.join(QStringLiteral(", "))));
    if (!statement.prepared()) {
        logError(QStringLiteral("FindStore update prepare: ") + m_db->errorMessage());
        return false;
    }
    for (size_t i = 0; i < bound.size(); ++i)
        statement.bind(int(i) + 1, bound[i]);
    statement.bindText(int(bound.size()) + 1, uuids::toText(after.id));
    if (statement.step() != SQLITE_DONE) {
        logError(QStringLiteral("FindStore update step: ") + m_db->errorMessage());
        return false;
    }
    // An UPDATE that matches no row still ends with SQLITE_DONE, so the count is what reveals a
    // missing row. SQLite counts matched rows, even when the new value equals the stored one.
    if (m_db->changes() != 1) {
        logError(QStringLiteral("FindStore update: no callout %1").arg(uuids::toText(after.id)));
        return false;
    }
    return true;
}

std::vector<Find> FindStore::all()
{
    QMutexLocker lock(&m_mutex);
    openIfNeeded();
    std::vector<Find> finds;
    // Cleared under the same lock that covers the read, so readProblem() speaks of the latest
    // all() and not of an earlier one.
    m_readProblem.reset();
    if (!m_db) {
        m_readProblem = m_openError;
        return finds;
    }
    sqlite::Statement statement(m_db->handle(),
                                QStringLiteral("SELECT %1 FROM finds ORDER BY captured_at DESC;")
                                    .arg(findsTable::columns().join(QStringLiteral(", "))));
    if (!statement.prepared()) {
        m_readProblem = m_db->errorMessage();
        logError(QStringLiteral("FindStore read prepare: ") + *m_readProblem);
        return finds;
    }
    int result = SQLITE_ROW;
    // Rows that decodeRow() refuses are skipped without ending the loop. The last result is kept
    // because the loop ends both at the end of the rows and at an error.
    while ((result = statement.step()) == SQLITE_ROW)
        if (auto find = decodeRow(statement))
            finds.push_back(std::move(*find));
    if (result != SQLITE_DONE) {
        // Part of a list is no list: what follows the damage is unknown.
        m_readProblem = m_db->errorMessage();
        logError(QStringLiteral("FindStore read step: ") + *m_readProblem);
        finds.clear();
    }
    return finds;
}

std::optional<QString> FindStore::readProblem() const
{
    // all() may be rewriting the text on another thread, so even this copy is made under the lock.
    QMutexLocker lock(&m_mutex);
    return m_readProblem;
}

FindStore::Lookup FindStore::lookup(const QUuid& id)
{
    QMutexLocker lock(&m_mutex);
    openIfNeeded();
    // Starts with `read` false, so each early return below reports a failed read and not a missing
    // row.
    Lookup lookup;
    if (!m_db)
        return lookup;
    sqlite::Statement statement(
        m_db->handle(),
        QStringLiteral("SELECT %1 FROM finds WHERE id = ?;").arg(findsTable::columns().join(QStringLiteral(", "))));
    if (!statement.prepared()) {
        logError(QStringLiteral("FindStore lookup prepare: ") + m_db->errorMessage());
        return lookup;
    }
    statement.bindText(1, uuids::toText(id));
    const int result = statement.step();
    if (result == SQLITE_ROW)
        lookup.find = decodeRow(statement);
    else if (result != SQLITE_DONE) {
        logError(QStringLiteral("FindStore lookup step: ") + m_db->errorMessage());
        return lookup;
    }
    // Reached with a row or with SQLITE_DONE; the second means the row does not exist, which is an
    // answer and not a failure.
    lookup.read = true;
    return lookup;
}

std::optional<qint64> FindStore::dataVersion()
{
    QMutexLocker lock(&m_mutex);
    openIfNeeded();
    if (!m_db)
        return std::nullopt;
    // SQLite keeps this number per connection, so two values can be compared only if they came
    // from the same one. That holds here because m_db is not reopened.
    sqlite::Statement statement(m_db->handle(), QStringLiteral("PRAGMA data_version;"));
    if (!statement.prepared() || statement.step() != SQLITE_ROW)
        return std::nullopt;
    return qint64(statement.real(0));
}

bool FindStore::checkpoint()
{
    QMutexLocker lock(&m_mutex);
    // openIfNeeded() is left out on purpose of this check: opening here would create a file just
    // to empty its log.
    if (!m_db) // never opened: nothing of this program's is in a log
        return true;
    if (m_db->checkpoint())
        return true;
    logError(
        QStringLiteral("FindStore: the log of %1 could not be moved into it: %2").arg(m_url, m_db->errorMessage()));
    return false;
}

bool FindStore::remove(const QUuid& id)
{
    QMutexLocker lock(&m_mutex);
    openIfNeeded();
    if (!m_db)
        return false;
    sqlite::Statement statement(m_db->handle(), QStringLiteral("DELETE FROM finds WHERE id = ?;"));
    if (!statement.prepared()) {
        logError(QStringLiteral("FindStore delete prepare: ") + m_db->errorMessage());
        return false;
    }
    statement.bindText(1, uuids::toText(id));
    // Deleting an id that has no row also ends with SQLITE_DONE and gives true; unlike update(),
    // the count is not looked at.
    if (statement.step() != SQLITE_DONE) {
        logError(QStringLiteral("FindStore delete step: ") + m_db->errorMessage());
        return false;
    }
    return true;
}

std::optional<QString> FindStore::encodeRelated(const std::vector<Find::Related>& related)
{
    // An empty list becomes absent, and decodeRelated() turns absent back into an empty list, so
    // the round trip holds.
    if (related.empty())
        return std::nullopt;
    return QString::fromUtf8(json::compact(json::encode(related)));
}

std::vector<Find::Related> FindStore::decodeRelated(const std::optional<QString>& text)
{
    if (!text)
        return {};
    try {
        return json::decode<std::vector<Find::Related>>(json::parseValue(text->toUtf8()), QStringLiteral("related"));
    } catch (const json::DecodeError&) {
        // One decoding error gives up the whole list, but the rest of the find is still read.
        return {};
    }
}

} // namespace tavrin
