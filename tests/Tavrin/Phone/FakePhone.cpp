/*
 * Writes and reads JSON record documents over blocking HTTP, one file per record in the
 * collection. The public methods go through send(), which adds the login and the condition, and
 * nothing is cached: each reading asks the server again.
 */
#include "FakePhone.h"

#include "common/BlockingHttp.h"

#include <QJsonDocument>
#include <QNetworkRequest>

namespace tavrin::test {

namespace {

QString nameOf(const QUuid& id)
{
    // Writing and reading both build file names here, so the upper case matches where the server
    // tells cases apart.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

BlockingHttp::Answer send(const QUrl& url, const QByteArray& verb, const std::optional<QByteArray>& body,
                          const QByteArray& ifMatch = {})
{
    // The login is taken out of the address and travels only in the Authorization header below.
    QNetworkRequest request(url.adjusted(QUrl::RemoveUserInfo));
    // A collection named with a user is asked with that user's password (HTTP Basic).
    if (!url.userName().isEmpty())
        request.setRawHeader("Authorization", "Basic " + (url.userName() + u':' + url.password()).toUtf8().toBase64());
    if (!ifMatch.isEmpty())
        request.setRawHeader("If-Match", ifMatch);
    // Ten seconds and 64 MiB (64 shifted left by 20 bits) bound the exchange.
    return BlockingHttp::exchange(request, verb, body, {std::chrono::seconds(10), qint64(64) << 20}, {});
}

} // namespace

QUrl FakePhone::url(const QString& file) const
{
    // Resolving replaces what follows the last slash, so the collection has to end in one:
    // `/zurufe/` gives `/zurufe/X.json`, `/zurufe` only `/X.json`.
    return m_collection.resolved(QUrl(file));
}

QUuid FakePhone::capture(const QJsonObject& fields, const QUuid& id)
{
    QJsonObject all = fields;
    // Inserted last, so it replaces a status given by the caller.
    all.insert(QStringLiteral("status"), QStringLiteral("neu"));
    putDocument(nameOf(id),
                QJsonObject{{QStringLiteral("recordType"), QStringLiteral("Zuruf")},
                            {QStringLiteral("createdAt"), createdAt.toString(Qt::ISODate)},
                            {QStringLiteral("fields"), all}});
    return id;
}

int FakePhone::putDocument(const QString& name, const QJsonObject& document)
{
    return putFile(name + QStringLiteral(".json"), QJsonDocument(document).toJson());
}

int FakePhone::putFile(const QString& file, const QByteArray& bytes)
{
    // 0 means that no HTTP status came back.
    return send(url(file), "PUT", bytes).status.value_or(0);
}

std::optional<QJsonObject> FakePhone::fields(const QUuid& id) const
{
    const BlockingHttp::Answer answer = send(url(nameOf(id) + QStringLiteral(".json")), "GET", std::nullopt);
    if (answer.status != 200)
        return std::nullopt;
    return QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("fields")).toObject();
}

void FakePhone::setField(const QUuid& id, const QString& key, const QJsonValue& value)
{
    const QUrl document = url(nameOf(id) + QStringLiteral(".json"));
    const BlockingHttp::Answer read = send(document, "GET", std::nullopt);
    QJsonObject object = QJsonDocument::fromJson(read.body).object();
    QJsonObject fields = object.value(QStringLiteral("fields")).toObject();
    fields.insert(key, value);
    object.insert(QStringLiteral("fields"), fields);
    QByteArray etag;
    for (const auto& [name, headerValue] : read.headers) {
        if (name.compare("ETag", Qt::CaseInsensitive) == 0)
            etag = headerValue;
    }
    // With the ETag just read, the server refuses the write if the document changed in between.
    // Without one the write is unconditional.
    send(document, "PUT", QJsonDocument(object).toJson(), etag);
}

} // namespace tavrin::test
