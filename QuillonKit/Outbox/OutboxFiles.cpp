/*
 * Maps the outbox's queue, rows and attachment bytes to keys in the store. load reads the order
 * record first, then each row it names, and rewrites the order when the rows it could load no
 * longer match it. What the store's own calls throw is caught and logged here, and reaches the
 * caller as false or an empty optional, or, for a removal, only as the log line. Keys are built
 * from the row's id and, for attachments, the position in the row's list, so neither may change
 * once written.
 */
#include "QuillonKit/Outbox/OutboxFiles.h"

#include "QuillonKit/KitStateLog.h"
#include "QuillonKit/Storage/StorageAside.h"

#include <QRegularExpression>

namespace tavrin::quillon {

namespace {

// Upper-case ids and ids in braces, the default form of QUuid::toString(), do not match; the
// pattern is compiled once.
bool isLocalId(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return form.match(text).hasMatch();
}

void logFailure(const char* what, const QString& key, const std::exception& error)
{
    qCWarning(lcKitState).noquote() << "Outbox:" << what << key << "failed:" << error.what();
}

} // namespace

OutboxFiles::OutboxFiles(std::shared_ptr<QVNStorage> storage, std::function<QDateTime()> clock)
    : m_storage(std::move(storage)), m_clock(std::move(clock))
{
}

QString OutboxFiles::queueKey()
{
    return QStringLiteral("outbox_queue");
}

QString OutboxFiles::rowKey(const QString& localId)
{
    return QStringLiteral("outbox_row.") + localId;
}

QString OutboxFiles::attachmentKey(const QString& localId, qsizetype index)
{
    return QStringLiteral("outbox_attachment.") + localId + u'.' + QString::number(index);
}

// A repeated id keeps its first place, so [a, b, a] gives [a, b]; otherwise load would return the
// same row twice.
QStringList OutboxFiles::decodeQueue(const QByteArray& bytes)
{
    const QJsonValue value = json::parseValue(bytes);
    if (!value.isArray())
        throw json::DecodeError(QStringLiteral("the queue is no list"));
    QStringList ids;
    for (const QJsonValue& element : value.toArray()) {
        const QString id = element.toString();
        if (element.isString() && isLocalId(id) && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// A read that throws ends as nullopt, so load, loadRow and readAttachment need no handler of their
// own.
std::optional<QByteArray> OutboxFiles::readKey(const QString& key)
{
    try {
        return m_storage->getData(key);
    } catch (const std::exception& error) {
        logFailure("reading", key, error);
        return std::nullopt;
    }
}

std::optional<OutboxRow> OutboxFiles::loadRow(const QString& localId)
{
    const QString key = rowKey(localId);
    const std::optional<QByteArray> bytes = readKey(key);
    if (!bytes) {
        qCWarning(lcKitState).noquote() << "Outbox: the row" << localId << "is gone";
        return std::nullopt;
    }
    try {
        OutboxRow row = OutboxRow::fromStoredJson(json::parseValue(*bytes));
        // The id inside the row must be the one its key was built from, because later writes and
        // removals derive their keys from row.localId.
        if (row.localId == localId)
            return row;
        qCWarning(lcKitState).noquote() << "Outbox: the row under" << key << "names another id";
    } catch (const json::DecodeError& error) {
        qCWarning(lcKitState).noquote() << "Outbox: the row" << localId << "cannot be read:" << error.what();
    }
    // Reached by a row that does not decode and by one naming another id. The raw bytes are handed
    // over, not a re-encoded row, so nothing the decoder did not understand is lost.
    keepAside(*m_storage, key, *bytes, m_clock());
    return std::nullopt;
}

std::vector<OutboxRow> OutboxFiles::load()
{
    const std::optional<QByteArray> bytes = readKey(queueKey());
    if (!bytes)
        return {};
    QStringList ids;
    bool clean = true;
    try {
        ids = decodeQueue(*bytes);
        // Compares the record with the ids taken from it. Both sides are compacted, so spacing
        // makes no difference, but one skipped or repeated element does and marks the record as
        // not clean.
        clean = json::compact(QJsonArray::fromStringList(ids)) == json::compact(json::parseValue(*bytes));
    } catch (const json::DecodeError& error) {
        qCWarning(lcKitState).noquote() << "Outbox: the queue cannot be read:" << error.what();
        clean = false;
    }
    // Has to come before writeQueue below, which overwrites this key.
    if (!clean)
        keepAside(*m_storage, queueKey(), *bytes, m_clock());
    std::vector<OutboxRow> rows;
    QStringList kept;
    for (const QString& id : ids) {
        if (std::optional<OutboxRow> row = loadRow(id)) {
            rows.push_back(std::move(*row));
            kept << id;
        }
    }
    // With ids [a, b, c] and b unreadable, [a, c] is written back, so the next load does not look
    // for b again. An order that matched in full is not written.
    if (!clean || kept != ids)
        writeQueue(kept);
    return rows;
}

// Replaces the whole order record, so the caller passes every id that is to stay, in sending
// order.
bool OutboxFiles::writeQueue(const QStringList& ids)
{
    try {
        m_storage->setData(json::compact(QJsonArray::fromStringList(ids)), queueKey());
        return true;
    } catch (const std::exception& error) {
        logFailure("writing", queueKey(), error);
        return false;
    }
}

bool OutboxFiles::writeRow(const OutboxRow& row)
{
    try {
        m_storage->setData(json::compact(row.toStoredJson()), rowKey(row.localId));
        return true;
    } catch (const std::exception& error) {
        logFailure("writing", rowKey(row.localId), error);
        return false;
    }
}

bool OutboxFiles::writeAttachment(const QString& localId, qsizetype index, const QByteArray& data)
{
    try {
        m_storage->setData(data, attachmentKey(localId, index));
        return true;
    } catch (const std::exception& error) {
        logFailure("writing", attachmentKey(localId, index), error);
        return false;
    }
}

std::optional<QByteArray> OutboxFiles::readAttachment(const QString& localId, qsizetype index)
{
    return readKey(attachmentKey(localId, index));
}

// The attachment keys are counted from the row's own list, so the row passed in must still hold
// all its attachments, sent ones included.
void OutboxFiles::removeRow(const OutboxRow& row)
{
    const qsizetype count = row.attachments ? qsizetype(row.attachments->size()) : 0;
    QStringList keys{rowKey(row.localId)};
    for (qsizetype i = 0; i < count; ++i)
        keys << attachmentKey(row.localId, i);
    // Each key has its own try, so one failed removal does not keep the rest from being removed.
    for (const QString& key : keys) {
        try {
            m_storage->removeData(key);
        } catch (const std::exception& error) {
            logFailure("removing", key, error);
        }
    }
}

} // namespace tavrin::quillon
