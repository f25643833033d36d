/*
 * Decodes the app link from JSON, checking members in the order code, url, appUrl, expiresAt, so
 * the first bad one decides the error.
 */
#include "QuillonKit/Access/QVNAppLink.h"

#include "common/Json.h"

namespace tavrin::quillon {

namespace {

QUrl requiredUrl(const json::ObjectReader& reader, const QString& key)
{
    const QString text = reader.required<QString>(key);
    const QUrl url(text, QUrl::StrictMode);
    // The scheme is tested separately because QUrl accepts a relative reference such as "open/abc"
    // as valid.
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        throw json::DecodeError(key + QStringLiteral(": not a valid URL"));
    return url;
}

} // namespace

QVNAppLink QVNAppLink::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("code")), requiredUrl(reader, QStringLiteral("url")),
            requiredUrl(reader, QStringLiteral("appUrl")), reader.required<QString>(QStringLiteral("expiresAt"))};
}

} // namespace tavrin::quillon
