#pragma once

// The "when" line of a page that shows how old its data is: a prefix that carries its own
// trailing blank ("measured ", "last used ", "reported ", "counted ") and the date relative to
// now, named where it can be ("yesterday").

#include <QDateTime>
#include <QString>

namespace tavrin {

QString relativeWhen(const QString& prefix, const QDateTime& date, const QDateTime& now);

} // namespace tavrin
