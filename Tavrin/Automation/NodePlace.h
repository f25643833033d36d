#pragma once

// Where a topology node stands on the screen, in its metadata: "x", "y", "w" and "h" in global
// coordinates, so that a client can click its centre.

#include <QMap>
#include <QRect>
#include <QString>

namespace tavrin::NodePlace {

void write(QMap<QString, QString>& metadata, const QRect& global);

} // namespace tavrin::NodePlace
