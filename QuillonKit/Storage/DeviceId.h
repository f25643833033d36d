#pragma once

// A stable but rotating identity of the installation: the same lower-case UUID for 30 days,
// then a fresh one. Storage failures never surface: an unreadable record means a new id, an
// unwritable one a new id at every start.

#include "QuillonKit/Storage/QVNStorage.h"

#include <QDateTime>

namespace tavrin::quillon::deviceid {

constexpr qint64 rotationSeconds = 30 * 86400;

QString resolve(QVNStorage& storage, const QDateTime& now);

} // namespace tavrin::quillon::deviceid
