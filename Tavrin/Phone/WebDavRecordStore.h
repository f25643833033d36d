#pragma once

// The record store on a WebDAV collection (a Nextcloud folder, any WebDAV server): one
// "NAME.json" document per record, its assets as files beside it. A conditional save is a PUT
// with If-Match (or If-None-Match: * for a new record), the listing a PROPFIND of Depth 1, a
// deletion a DELETE with If-Match. Only https addresses are accepted, and http to 127.0.0.1.

#include "Tavrin/Phone/RecordStore.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin {

class WebDavRecordStore final : public RecordStore {
public:
    // `collection` is the folder of the records; throws RecordStoreError (other) for an address
    // that may not be used.
    WebDavRecordStore(const QUrl& collection, const QString& user, const QString& password);

    // Why an address cannot be used, or nothing when it can.
    static std::optional<QString> refusal(const QUrl& collection);

    QHash<QString, QByteArray> versions(std::stop_token stop) override;
    StoredRecord fetch(const QString& name, std::stop_token stop) override;
    void save(const StoredRecord& record, SaveCondition condition, std::stop_token stop) override;
    void remove(const QString& name, const QByteArray& etag, std::stop_token stop) override;
    QByteArray fetchAsset(const QString& file, std::stop_token stop) override;
    void ensureZone(std::stop_token stop) override;

private:
    QUrl fileUrl(const QString& file) const;

    QUrl m_collection;
    QByteArray m_authorization;
};

} // namespace tavrin
