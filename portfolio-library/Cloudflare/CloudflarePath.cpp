#include "portfolio-library/Cloudflare/CloudflarePath.h"

#include "portfolio-library/Cloudflare/CloudflareFetchError.h"

#include <QUrl>

namespace tavrin::Cloudflare {

QString apiPath(const QStringList& segments)
{
    QString path;
    for (const QString& segment : segments) {
        // Percent-encoded dots read as dots again, and a server may resolve them.
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            throw FetchError::api(QStringLiteral("“") + segment + QStringLiteral("” cannot be part of a request path"));
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    return path;
}

} // namespace tavrin::Cloudflare
