#pragma once

// Request paths with outside values in them: ids and query values are percent-encoded, so that an
// id taken from an answer ("a/../b", "x?y", "50%") names one path segment and nothing more.

#include <QList>
#include <QPair>
#include <QString>

namespace tavrin::quillon::kitPath {

// `value` encoded for one path segment: everything but A-Z a-z 0-9 - . _ ~ as %XX of its UTF-8.
QString segment(const QString& value);
// `path` with "?name=value&..." appended, every name and value encoded; `path` itself without a query.
QString withQuery(const QString& path, const QList<QPair<QString, QString>>& query);

} // namespace tavrin::quillon::kitPath
