#pragma once

// The one transport to Cloudflare: REST reads, REST changes and GraphQL queries with the
// token as a bearer, each request with a 30-second time-out, nothing cached or retried. A 2xx
// answer that is not a JSON object is an error like a refusal. Paths are built with apiPath. The
// token goes only to an https address, or to 127.0.0.1 where tests run their fake service.
// Immutable; the requests of one run may share it from any thread.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkRequest;

namespace tavrin::Cloudflare {

class Api final {
public:
    // `base` is the REST base address ending in "/client/v4"; GraphQL is base + "/graphql".
    explicit Api(const QString& token, const QString& base = defaultBase());

    // The Cloudflare API, or the address in BRUMMHOLT_CLOUDFLARE_API (the setting tests and
    // the application use to point the client elsewhere).
    static QString defaultBase();

    // GET base + path ("/zones?per_page=50"); the whole answer object.
    QJsonObject get(const QString& path) const;
    // `method` as given, the body as compact JSON with "Content-Type: application/json".
    QJsonObject send(const QByteArray& method, const QString& path,
                     const std::optional<QJsonValue>& body = std::nullopt) const;
    // POST {"query": …} to the GraphQL endpoint; its "data" object. GraphQL errors throw.
    QJsonObject graphql(const QString& query) const;

private:
    QJsonObject exchange(const QString& address, const QByteArray& method, const std::optional<QByteArray>& body) const;

    QString m_token;
    QString m_base;
};

} // namespace tavrin::Cloudflare
