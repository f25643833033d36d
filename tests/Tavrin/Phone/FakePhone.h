#pragma once

// The phone and watch companion as the tests need it: it writes callout records into the
// WebDAV collection as plain HTTP requests, in the records' document form, and reads back what
// a computer wrote. It shares no code with the client it checks.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace tavrin::test {

class FakePhone final {
public:
    // A collection with a user and password in its address is asked with them.
    explicit FakePhone(const QUrl& collection) : m_collection(collection) {}

    // The creation time the records get, in whole seconds.
    QDateTime createdAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);

    // A new record "neu" with `fields` (strings, {"date": …}, {"latitude": …}, {"asset": …}) added.
    QUuid capture(const QJsonObject& fields, const QUuid& id = QUuid::createUuid());
    // Writes the record's whole document under `name` (".json" is added); the HTTP status.
    int putDocument(const QString& name, const QJsonObject& document);
    int putFile(const QString& file, const QByteArray& bytes);
    // The record's fields as they lie on the server; nothing when it is not there.
    std::optional<QJsonObject> fields(const QUuid& id) const;
    // Sets one field of a record as the companion does (read, change, conditional write).
    void setField(const QUuid& id, const QString& key, const QJsonValue& value);

private:
    QUrl url(const QString& file) const;

    QUrl m_collection;
};

} // namespace tavrin::test
