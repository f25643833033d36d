#pragma once

// Where the outbox keeps its queue in the kit's store: the order of the rows under
// "outbox_queue" (a JSON array of their ids), each row under "outbox_row." + id, and each
// attachment's bytes once under "outbox_attachment." + id + "." + its position. A change writes
// the one row it concerns (and the order when a row comes or goes), never the whole queue.
// Reading decodes the order and every row one by one: what cannot be read is kept aside and
// dropped, and the rest of the queue stays.

#include "QuillonKit/Outbox/OutboxRow.h"
#include "QuillonKit/Storage/QVNStorage.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

namespace tavrin::quillon {

class OutboxFiles final {
public:
    OutboxFiles(std::shared_ptr<QVNStorage> storage, std::function<QDateTime()> clock);

    static QString queueKey();
    static QString rowKey(const QString& localId);
    static QString attachmentKey(const QString& localId, qsizetype index);

    // The ids in an order record that are lower-case UUID texts; the rest are skipped.
    // Throws json::DecodeError when the record is no JSON array.
    static QStringList decodeQueue(const QByteArray& bytes);

    // Every row that can be read, in queue order.
    std::vector<OutboxRow> load();

    // False when the store refused (logged).
    bool writeQueue(const QStringList& ids);
    bool writeRow(const OutboxRow& row);
    // False when the store refused (the caller then keeps the bytes in memory).
    bool writeAttachment(const QString& localId, qsizetype index, const QByteArray& data);
    std::optional<QByteArray> readAttachment(const QString& localId, qsizetype index);
    void removeRow(const OutboxRow& row);

private:
    std::optional<QByteArray> readKey(const QString& key);
    std::optional<OutboxRow> loadRow(const QString& localId);

    std::shared_ptr<QVNStorage> m_storage;
    std::function<QDateTime()> m_clock;
};

} // namespace tavrin::quillon
