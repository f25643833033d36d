#pragma once

// The count-and-names line of a display block: "3 waiting · Alpha, Beta" (the first two names,
// each cut to 26 user-perceived characters), or "3 waiting" when discreet or without names.

#include <QString>
#include <QStringList>

namespace tavrin::TrmnlLayout {

QString summary(qint64 count, const QString& label, const QStringList& names, bool discreet);

} // namespace tavrin::TrmnlLayout
