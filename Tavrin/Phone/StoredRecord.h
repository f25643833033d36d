#pragma once

// One record of the exchange as it lies in the record store: a JSON document
//
//     {"recordType": "Zuruf", "createdAt": "2026-05-01T08:00:00Z",
//      "fields": {"status": "neu", "text": "…", "capturedAt": {"date": "2026-05-01T08:00:00Z"},
//                 "location": {"latitude": 52.1, "longitude": 7.6}, "photo": {"asset": "ID.photo"}}}
//
// named after the record ("NAME.json"), with its assets as files beside it. A field is a string,
// a date, a location or an asset; a value of another shape reads as absent.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct StoredLocation {
    double latitude = 0;
    double longitude = 0;
};

struct StoredRecord {
    QString name;
    QString recordType;
    std::optional<QDateTime> createdAt;
    QJsonObject fields;
    QByteArray etag; // the server's version of the document; empty for a record never saved
    std::optional<QDateTime> modifiedAt; // when the server last saved it

    std::optional<QString> string(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;
    // A list of strings; nothing when the value is no array or holds anything but strings.
    std::optional<QStringList> strings(const QString& key) const;
    std::optional<StoredLocation> location(const QString& key) const;
    // The file name of an asset beside the document.
    std::optional<QString> asset(const QString& key) const;
    bool has(const QString& key) const { return fields.contains(key); }

    void setString(const QString& key, const std::optional<QString>& value);
    void setDate(const QString& key, const QDateTime& value);
    void setStrings(const QString& key, const QStringList& value);
    void remove(const QString& key) { fields.remove(key); }

    QByteArray toDocument() const;
    // Nothing when the bytes are no such document.
    static std::optional<StoredRecord> fromDocument(const QString& name, const QByteArray& document,
                                                    const QByteArray& etag);
};

} // namespace tavrin
