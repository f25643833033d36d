/*
 * Turns each service call into one blocking HTTP exchange and its answer into a typed outcome. The
 * public methods only build a path with query items or a JSON body; those with a body go through
 * post(), the others straight to call(). Both end in send(), which alone reaches the network and
 * checks address, token and status, and call() then decodes the body. Failures come back as error
 * values that carry the path of the call. The methods are const and change no member, so no call
 * depends on an earlier one.
 */
#include "HarniskRunApp/GraphSync/GraphSyncClient.h"

#include "HarniskRunApp/GraphSync/GraphSyncJsonError.h"
#include "common/BlockingHttp.h"
#include "common/Json.h"
#include "common/Utf8.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>

namespace tavrin::runapp {

namespace {

// The largest answer is a page of pulled changes.
constexpr qint64 answerCap = qint64(32) << 20;

bool isThisMachine(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Used for query items, where an empty tenant counts as none. Bodies go through setOptional(),
// which sends an empty text as it is.
std::optional<QString> presentTenant(const std::optional<QString>& tenantId)
{
    return tenantId && !tenantId->isEmpty() ? tenantId : std::nullopt;
}

// An absent value leaves its key out of the object; no null is written.
template <typename T>
void setOptional(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    if (value)
        object.insert(key, *value);
}

} // namespace

GraphSyncClient::GraphSyncClient(QUrl baseUrl, GraphSyncAuthentication authentication, std::stop_token stop,
                                 std::chrono::milliseconds deadline)
    : m_baseUrl(std::move(baseUrl)),
      m_authentication(std::move(authentication)),
      m_stop(std::move(stop)),
      m_deadline(deadline)
{
}

std::optional<QUrl> GraphSyncClient::callUrl(const QString& path, const QueryItems& query) const
{
    QUrl url = m_baseUrl;
    // Without a scheme or host there is nothing to connect to; send() reports this as invalidURL.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    // The call's path goes below the base's own path: "/api" and "/v1/projects" give
    // "/api/v1/projects". Exactly one slash is put at the joint, whether or not the base ends with
    // one.
    QString below = url.path();
    if (!below.endsWith(u'/'))
        below += u'/';
    url.setPath(below + (path.startsWith(u'/') ? path.mid(1) : path));
    if (!query.isEmpty()) {
        // Every byte but the unreserved ones is escaped, so "&", "=", "+" and "#" in a value
        // stay data.
        QByteArray text;
        for (const auto& [name, value] : query) {
            if (!text.isEmpty())
                text += '&';
            text += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        // The text is already escaped and thus plain ASCII, so the Latin-1 conversion loses
        // nothing, and strict mode makes QUrl take the escapes as they stand.
        url.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
    }
    if (!url.isValid())
        return std::nullopt;
    return url;
}

GraphSyncClient::Answer GraphSyncClient::send(const QByteArray& method, const QString& path, const QueryItems& query,
                                              const std::optional<QByteArray>& body) const
{
    // In the result either the body or the error is set, never both; call() relies on this when it
    // reads the body.
    const std::optional<QUrl> url = callUrl(path, query);
    if (!url)
        return {std::nullopt, GraphSyncClientError{GraphSyncClientError::Kind::invalidURL, path, 0, {}}};
    // A token travels unencrypted only to this machine. The test runs before the request is made,
    // so a refused call sends nothing. Calls without a token may use any scheme.
    if (m_authentication.carriesToken() && url->scheme() != QStringLiteral("https") && !isThisMachine(url->host()))
        return {std::nullopt, GraphSyncClientError{GraphSyncClientError::Kind::insecureBase, path, 0, {}}};
    QNetworkRequest request(*url);
    // Qt's transfer timeout ends a request on which no data moves for this long; the same deadline
    // is also passed to the exchange below.
    request.setTransferTimeout(int(m_deadline.count()));
    // Together with the headers below, these two keep caches out: the answer is neither taken from
    // Qt's cache nor stored there, since an old sync state would mislead the caller.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt would otherwise follow redirects by itself and could carry the token header to another
    // address. A 302 now arrives as a status and becomes an http error below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Cache-Control", "no-cache, no-store, max-age=0");
    request.setRawHeader("Pragma", "no-cache");
    switch (m_authentication.kind) {
    case GraphSyncAuthentication::Kind::adminToken:
        request.setRawHeader("x-admin-token", m_authentication.token.toUtf8());
        break;
    case GraphSyncAuthentication::Kind::projectToken:
        request.setRawHeader("Authorization", "Bearer " + m_authentication.token.toUtf8());
        break;
    case GraphSyncAuthentication::Kind::none:
        break;
    }
    if (body)
        request.setRawHeader("Content-Type", "application/json");
    const BlockingHttp::Answer answer = BlockingHttp::exchange(request, method, body, {m_deadline, answerCap}, m_stop);
    // Without a status there was no usable HTTP answer. The timeout is tested first so that it
    // gets its own message, then the network error; if neither is set, the answer counts as
    // invalid.
    if (!answer.status) {
        if (answer.timedOut)
            return {std::nullopt,
                    GraphSyncClientError{GraphSyncClientError::Kind::transport, path, 0,
                                         QStringLiteral("The sync request timed out")}};
        if (answer.error != QNetworkReply::NoError)
            return {std::nullopt,
                    GraphSyncClientError{GraphSyncClientError::Kind::transport, path, 0, answer.errorText}};
        return {std::nullopt, GraphSyncClientError{GraphSyncClientError::Kind::invalidResponse, path, 0, {}}};
    }
    // Everything outside 200 to 299 is a failure, redirects and 304 included. The body is then
    // read only for its message.
    if (*answer.status < 200 || *answer.status > 299)
        return {std::nullopt,
                GraphSyncClientError{GraphSyncClientError::Kind::http, path, *answer.status,
                                     parseErrorMessage(answer.body)}};
    return {answer.body, std::nullopt};
}

template <typename T>
GraphSyncOutcome<T> GraphSyncClient::call(const QByteArray& method, const QString& path, const QueryItems& query,
                                          const std::optional<QByteArray>& body) const
{
    const Answer answer = send(method, path, query, body);
    // A failure from send() is passed on unchanged, so the body is read only when there is one.
    if (answer.error)
        return GraphSyncOutcome<T>::failure(*answer.error);
    // Text that is not a JSON object and an object that does not fit T both end as a decoding
    // failure with the error's own text. Exceptions of other types are not caught here.
    try {
        return GraphSyncOutcome<T>::success(T::fromJson(json::parseObject(*answer.body)));
    } catch (const json::DecodeError& error) {
        return GraphSyncOutcome<T>::failure(
            {GraphSyncClientError::Kind::decoding, path, 0, QString::fromUtf8(error.what())});
    }
}

template <typename T>
GraphSyncOutcome<T> GraphSyncClient::post(const QString& path, const std::optional<QJsonObject>& body) const
{
    // An empty optional means that the caller could not build its body; the call then fails
    // without touching the network.
    if (!body)
        return GraphSyncOutcome<T>::failure({GraphSyncClientError::Kind::requestEncodingFailed, path, 0, {}});
    return call<T>("POST", path, {}, QJsonDocument(*body).toJson(QJsonDocument::Compact));
}

GraphSyncOutcome<GraphSyncCreateProjectResponse> GraphSyncClient::createProject(const QString& name) const
{
    return post<GraphSyncCreateProjectResponse>(QStringLiteral("/v1/projects"), QJsonObject{{u"name"_qs, name}});
}

GraphSyncOutcome<GraphSyncListProjectsResponse> GraphSyncClient::listProjects() const
{
    return call<GraphSyncListProjectsResponse>("GET", QStringLiteral("/v1/projects"), {}, std::nullopt);
}

GraphSyncOutcome<GraphSyncRegisterInstanceResponse>
GraphSyncClient::registerInstance(const QString& name, const std::optional<QString>& platform) const
{
    QJsonObject body{{u"name"_qs, name}};
    // An empty platform is treated like an absent one.
    if (platform && !platform->isEmpty())
        body.insert(u"platform"_qs, *platform);
    return post<GraphSyncRegisterInstanceResponse>(QStringLiteral("/v1/instances"), body);
}

GraphSyncOutcome<GraphSyncListInstancesResponse> GraphSyncClient::listInstances() const
{
    return call<GraphSyncListInstancesResponse>("GET", QStringLiteral("/v1/instances"), {}, std::nullopt);
}

GraphSyncOutcome<GraphSyncUploadResponse>
GraphSyncClient::upload(const QString& instanceId, qint64 baseSeq, std::optional<qint64> baseVersion,
                        const std::optional<QString>& idempotencyKey, const std::optional<QString>& tenantId,
                        const std::vector<GraphSyncUploadChange>& changes) const
{
    // Both keys carry the same number, and the version wins when given: baseSeq 5 with baseVersion
    // 8 sends 8 twice, and baseSeq 5 alone sends 5 twice.
    const qint64 base = baseVersion.value_or(baseSeq);
    std::optional<QJsonObject> body = QJsonObject{
        {u"instanceId"_qs, instanceId}, {u"baseSeq"_qs, base}, {u"baseVersion"_qs, base}};
    setOptional(*body, u"tenantId"_qs, tenantId);
    setOptional(*body, u"idempotencyKey"_qs, idempotencyKey);
    // A change that cannot be written as JSON drops the whole body, so post() reports
    // requestEncodingFailed and no shortened list of changes is uploaded.
    try {
        QJsonArray list;
        for (const GraphSyncUploadChange& change : changes)
            list.append(change.toJson());
        body->insert(u"changes"_qs, list);
    } catch (const GraphSyncJsonError&) {
        body.reset();
    }
    return post<GraphSyncUploadResponse>(QStringLiteral("/v1/sync/upload"), body);
}

GraphSyncOutcome<GraphSyncPullResponse> GraphSyncClient::pull(const QString& instanceId, qint64 since,
                                                              std::optional<qint64> sinceVersion, qint64 limit,
                                                              bool includeOwn,
                                                              const std::optional<QString>& tenantId) const
{
    // Unlike in upload(), the two positions stay separate: since 5 with sinceVersion 8 sends 5 and
    // 8. Without a version, since stands in for it.
    QueryItems query{{u"instanceId"_qs, instanceId},
                     {u"since"_qs, QString::number(since)},
                     {u"sinceVersion"_qs, QString::number(sinceVersion.value_or(since))},
                     {u"limit"_qs, QString::number(limit)}};
    // The flag is sent only when set; false is expressed by leaving it out.
    if (includeOwn)
        query.append({u"includeOwn"_qs, u"true"_qs});
    if (const auto tenant = presentTenant(tenantId))
        query.append({u"tenantId"_qs, *tenant});
    return call<GraphSyncPullResponse>("GET", QStringLiteral("/v1/sync/pull"), query, std::nullopt);
}

GraphSyncOutcome<GraphSyncAckResponse> GraphSyncClient::ack(const QString& instanceId, qint64 ackSeq,
                                                            const std::optional<QString>& tenantId) const
{
    QJsonObject body{{u"instanceId"_qs, instanceId}, {u"ackSeq"_qs, ackSeq}};
    setOptional(body, u"tenantId"_qs, tenantId);
    return post<GraphSyncAckResponse>(QStringLiteral("/v1/sync/ack"), body);
}

GraphSyncOutcome<GraphSyncStateResponse> GraphSyncClient::state(const QString& instanceId, bool includeDigest,
                                                                const std::optional<QString>& tenantId) const
{
    QueryItems query{{u"instanceId"_qs, instanceId}};
    if (includeDigest)
        query.append({u"includeDigest"_qs, u"true"_qs});
    if (const auto tenant = presentTenant(tenantId))
        query.append({u"tenantId"_qs, *tenant});
    return call<GraphSyncStateResponse>("GET", QStringLiteral("/v1/sync/state"), query, std::nullopt);
}

GraphSyncOutcome<GraphSyncCompareResponse> GraphSyncClient::compare(const QString& instanceId, qint64 localSeq,
                                                                    const std::optional<QString>& localDigest,
                                                                    std::optional<qint64> localVersion,
                                                                    const std::optional<QString>& tenantId) const
{
    // Without a version the sequence number is sent in its place: localSeq 12 alone gives 12 under
    // both keys.
    QJsonObject body{{u"instanceId"_qs, instanceId},
                     {u"localSeq"_qs, localSeq},
                     {u"localVersion"_qs, localVersion.value_or(localSeq)}};
    setOptional(body, u"tenantId"_qs, tenantId);
    setOptional(body, u"localDigest"_qs, localDigest);
    return post<GraphSyncCompareResponse>(QStringLiteral("/v1/sync/compare"), body);
}

// Tries the most specific text first: the "error" member of a JSON object, then the whole body as
// text, then a fixed phrase. The result is therefore never empty.
QString GraphSyncClient::parseErrorMessage(const QByteArray& body)
{
    if (body.isEmpty())
        return QStringLiteral("No error body");
    // A body that is not JSON gives a null document, which is no object, so the text below is
    // used.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonValue error = document.object().value(u"error"_qs);
        // {"error": "quota"} gives "quota"; an empty text or a nested object under that key falls
        // through to the whole body.
        if (error.isString() && !error.toString().isEmpty())
            return error.toString();
    }
    if (const std::optional<QString> text = utf8::decode(body); text && !text->isEmpty())
        return *text;
    return QStringLiteral("Unknown server error");
}

} // namespace tavrin::runapp
