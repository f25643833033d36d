#pragma once

// Where a topology node stands on the screen, in its metadata: "x", "y", "w" and "h" in global
// coordinates, so that a client can click its centre.

#include <QMap>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace tavrin::NodePlace {

void write(QMap<QString, QString>& metadata, const QRect& global);

// The part of `local` (in the widget's coordinates) that shows on the screen, in global
// coordinates: what the widget's ancestors clip away (a scroll area scrolled past it, a folding
// area still opening) is left out. Nothing when none of it shows.
std::optional<QRect> seenPart(const QWidget* widget, const QRect& local);

} // namespace tavrin::NodePlace
