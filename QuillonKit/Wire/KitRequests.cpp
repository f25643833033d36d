/*
 * Turns a configuration, a path and an optional token into a request, sends it and checks the
 * answer. Both request builders take their URL from address(), so a bad base address throws before
 * anything reaches the transport. The caller passes the finished request to exchange() and the
 * body that comes back to answerJson(), directly or through decodeAnswer().
 */
#include "QuillonKit/Wire/KitRequests.h"

#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Wire/ServiceAddress.h"

namespace tavrin::quillon::kitRequests {

QString trimmedTrailingSlash(const QString& text)
{
    QString out = text;
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

QUrl address(const QuillonKitConfig& config, const QString& path)
{
    if (config.apiBaseURL.isEmpty() || !serviceAddress::isAllowedServiceBase(config.apiBaseURL))
        throw QuillonKitError::invalidURL();
    const QUrl url(trimmedTrailingSlash(config.apiBaseURL.toString(QUrl::FullyEncoded)) + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw QuillonKitError::invalidURL();
    return url;
}

namespace {

void authorise(KitRequest& request, const std::optional<QString>& accessToken)
{
    if (accessToken)
        request.setHeader("Authorization", "Bearer " + accessToken->toUtf8());
}

} // namespace

KitRequest jsonRequest(const QuillonKitConfig& config, const QString& path, const QByteArray& method,
                       const QJsonObject& body, const std::optional<QString>& accessToken, const Headers& extraHeaders)
{
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    KitRequest request;
    request.url = address(config, path);
    request.method = method;
    request.body = bytes;
    request.setHeader("Content-Type", "application/json");
    authorise(request, accessToken);
    // Set last, so that an extra header replaces the content type or the token header of the same
    // name.
    for (const auto& [name, value] : extraHeaders)
        request.setHeader(name, value);
    return request;
}

KitRequest getRequest(const QuillonKitConfig& config, const QString& path, const std::optional<QString>& accessToken)
{
    KitRequest request;
    request.url = address(config, path);
    request.method = "GET";
    request.setHeader("Accept", "application/json");
    authorise(request, accessToken);
    return request;
}

QCoro::Task<QByteArray> exchange(QVNHTTPTransport& transport, KitRequest request)
{
    // Copied before the request is moved away, as the refusal branch below still needs the token.
    const QByteArray authorization = request.header("Authorization");
    auto sent = transport.send(std::move(request));
    const KitResponse response = co_await sent;
    if (response.statusCode < 200 || response.statusCode > 299) {
        // A refusal that echoes the token must not carry it on into a report or a text.
        QString text = answerText(response.body);
        // Seven is the length of "Bearer ". An empty token is skipped because replacing an empty
        // text would put the stars between all characters.
        if (const QString token = QString::fromUtf8(authorization.mid(7));
            authorization.startsWith("Bearer ") && !token.isEmpty())
            text.replace(token, QStringLiteral("***"));
        throw QuillonKitError::httpStatus(response.statusCode, text);
    }
    co_return response.body;
}

QJsonValue answerJson(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw json::DecodeError(QStringLiteral("answer: %1").arg(error.errorString()));
    // Kept apart because object() on an array document gives an empty object, which would lose the
    // list.
    if (document.isArray())
        return document.array();
    return document.object();
}

} // namespace tavrin::quillon::kitRequests
