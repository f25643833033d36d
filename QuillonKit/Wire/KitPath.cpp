/*
 * Percent-encodes outside values for use in request paths.
 */
#include "QuillonKit/Wire/KitPath.h"

#include <QUrl>

namespace tavrin::quillon::kitPath {

QString segment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString withQuery(const QString& path, const QList<QPair<QString, QString>>& query)
{
    // The path is taken as it is, so ids in it must already have gone through segment. The pairs
    // a=1 and b="x y" append "?a=1&b=x%20y".
    QString out = path;
    QChar separator = QLatin1Char('?');
    for (const auto& [name, value] : query) {
        out += separator + segment(name) + QLatin1Char('=') + segment(value);
        separator = QLatin1Char('&');
    }
    return out;
}

} // namespace tavrin::quillon::kitPath
