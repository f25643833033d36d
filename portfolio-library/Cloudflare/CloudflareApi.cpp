/*
 * Sends requests to Cloudflare and sorts each outcome into a JSON object or one of three kinds of
 * FetchError: transport, HTTP status or unusable answer. get(), send() and graphql() only prepare
 * address and body; exchange() does the rest, so the check on where the token may go holds for all
 * of them. Callers tell a refusal from a broken connection by the kind of error.
 */
#include "portfolio-library/Cloudflare/CloudflareApi.h"

#include "portfolio-library/Cloudflare/CloudflareAnswer.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"

#include "common/BlockingHttp.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QStringList>

#include <chrono>

namespace tavrin::Cloudflare {

namespace {

constexpr std::chrono::seconds requestTimeout{30};
// A page of zones or records, or an analytics answer, is far smaller.
constexpr qint64 answerCap = qint64(16) << 20;

// "a; b" from the "message" texts of an "errors" array of objects.
QString joinedMessages(const QJsonValue& errors)
{
    // Entries without a text “message” are skipped; a missing or empty list gives an empty text,
    // not an error.
    QStringList messages;
    for (const QJsonObject& error : answer::objects(errors))
        if (const auto message = answer::text(error.value(QStringLiteral("message"))))
            messages << *message;
    return messages.join(QStringLiteral("; "));
}

// The bearer token must not travel in the clear: only https, or the loopback address of tests.
bool mayCarryToken(const QUrl& url)
{
    // The host is compared as written, so plain http to “localhost” is refused too.
    return url.scheme() == QLatin1String("https")
        || (url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1"));
}

} // namespace

Api::Api(const QString& token, const QString& base) : m_token(token), m_base(base)
{
}

QString Api::defaultBase()
{
    // A variable that is set but empty counts as not set.
    const QString configured = qEnvironmentVariable("BRUMMHOLT_CLOUDFLARE_API");
    return configured.isEmpty() ? QStringLiteral("https://api.cloudflare.com/client/v4") : configured;
}

QJsonObject Api::get(const QString& path) const
{
    return exchange(m_base + path, "GET", std::nullopt);
}

QJsonObject Api::send(const QByteArray& method, const QString& path, const std::optional<QJsonValue>& body) const
{
    std::optional<QByteArray> bytes;
    // A JSON document holds an array or an object at its top. Any other value given as body, such
    // as a text, is sent as “{}”; no body at all sends no bytes and no content type.
    if (body)
        bytes = body->isArray() ? QJsonDocument(body->toArray()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(body->toObject()).toJson(QJsonDocument::Compact);
    return exchange(m_base + path, method, bytes);
}

QJsonObject Api::graphql(const QString& query) const
{
    const QJsonObject request{{QStringLiteral("query"), query}};
    const QJsonObject reply = exchange(m_base + QStringLiteral("/graphql"), "POST",
                                       QJsonDocument(request).toJson(QJsonDocument::Compact));
    const QJsonValue errors = reply.value(QStringLiteral("errors"));
    // GraphQL can report errors in a 2xx answer, which exchange() lets through. It throws when the
    // list is not empty and holds nothing but objects; a null or empty “errors” goes on to “data”.
    if (!answer::objects(errors).empty() && errors.toArray().size() == qsizetype(answer::objects(errors).size()))
        throw FetchError::api(joinedMessages(errors));
    return answer::object(reply.value(QStringLiteral("data")));
}

QJsonObject Api::exchange(const QString& address, const QByteArray& method, const std::optional<QByteArray>& body) const
{
    const QUrl url(address);
    // Comes before the request is built, so a refused address never sees the token.
    if (!url.isValid() || !mayCarryToken(url))
        throw FetchError::api(QStringLiteral("the access token is sent only to an https address, not to ") + address);
    QNetworkRequest request(url);
    request.setTransferTimeout(int(std::chrono::milliseconds(requestTimeout).count()));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const BlockingHttp::Answer reply = BlockingHttp::exchange(request, method, body, {requestTimeout, answerCap}, {});
    if (reply.timedOut)
        throw FetchError::transport(QStringLiteral("The request timed out."));
    // Qt also sets an error for 4xx and 5xx answers. With a status present the case is left to the
    // check below, which can add Cloudflare's own messages.
    if (!reply.status && reply.error != QNetworkReply::NoError)
        throw FetchError::transport(reply.errorText);
    const int status = reply.status.value_or(0);
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    const QJsonObject parsed = document.isObject() ? document.object() : QJsonObject();
    // Tested before the JSON check, so a refusal with an HTML body still keeps its status;
    // scannerOn() relies on that to recognise a 404.
    if (status < 200 || status > 299)
        throw FetchError::http(status, joinedMessages(parsed.value(QStringLiteral("errors"))));
    // Cut off, or a page of a network in between (a hotel's sign-in): not an answer at all.
    if (!document.isObject())
        throw FetchError::api(QStringLiteral("the answer to %1 %2 is not Cloudflare's JSON")
                                  .arg(QString::fromLatin1(method), url.path()));
    return parsed;
}

} // namespace tavrin::Cloudflare
