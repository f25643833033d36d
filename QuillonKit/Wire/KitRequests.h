#pragma once

// The request layer: how every call of the kit becomes one HTTP exchange. Builds the address
// (the base address without trailing slashes, then the path), sets the JSON headers and the
// bearer token, sends through the transport and turns every status outside 200-299 into
// QuillonKitError::httpStatus. Retries nothing; the kit actor adds its re-authentication.

#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/Wire/KitRequest.h"
#include "QuillonKit/Wire/QVNHTTPTransport.h"

#include "common/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <optional>

namespace tavrin::quillon::kitRequests {

using Headers = QList<QPair<QByteArray, QByteArray>>;

QString trimmedTrailingSlash(const QString& text);
// The base address and the path as one URL; throws invalidURL for an unset base, one that is
// not https (plain http only to loopback) or a result that is no valid URL. Nothing is sent then.
QUrl address(const QuillonKitConfig& config, const QString& path);

KitRequest jsonRequest(const QuillonKitConfig& config, const QString& path, const QByteArray& method,
                       const QJsonObject& body, const std::optional<QString>& accessToken,
                       const Headers& extraHeaders = {});
KitRequest getRequest(const QuillonKitConfig& config, const QString& path, const std::optional<QString>& accessToken);

// Sends and answers the body of a 2xx answer; any other status throws httpStatus(code, text).
QCoro::Task<QByteArray> exchange(QVNHTTPTransport& transport, KitRequest request);

// The answer body as JSON; throws json::DecodeError when it is no JSON object or array.
QJsonValue answerJson(const QByteArray& body);

// Decodes a 2xx answer into T (T::fromJson), throwing json::DecodeError when it does not fit.
template <typename T>
T decodeAnswer(const QByteArray& body)
{
    if constexpr (requires { T::fromAnswer(body); })
        return T::fromAnswer(body);
    else
        return json::decode<T>(answerJson(body), {});
}

} // namespace tavrin::quillon::kitRequests
