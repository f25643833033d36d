#pragma once

// The store of the records the phone and the computers exchange. Every call blocks until the
// server has answered (engines on the I/O pool) and throws RecordStoreError when it fails, or
// Cancelled when `stop` fires first.

#include "Tavrin/Phone/StoredRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <stop_token>

namespace tavrin {

class RecordStore {
public:
    enum class SaveCondition {
        unchanged, // only while the server still holds the version that was read (its etag)
        absent, // only when no record of that name exists yet
        always, // replaces whatever the server holds
    };

    virtual ~RecordStore() = default;

    // Name and version of every record; zoneNotFound when the collection does not exist.
    virtual QHash<QString, QByteArray> versions(std::stop_token stop) = 0;
    // unknownItem when there is no such record.
    virtual StoredRecord fetch(const QString& name, std::stop_token stop) = 0;
    // serverRecordChanged when the condition does not hold.
    virtual void save(const StoredRecord& record, SaveCondition condition, std::stop_token stop) = 0;
    // Deletes the record of that version; serverRecordChanged when it changed, unknownItem when gone.
    virtual void remove(const QString& name, const QByteArray& etag, std::stop_token stop) = 0;
    // The bytes of an asset file beside the records.
    virtual QByteArray fetchAsset(const QString& file, std::stop_token stop) = 0;
    // Creates the collection when it is missing.
    virtual void ensureZone(std::stop_token stop) = 0;
};

} // namespace tavrin
