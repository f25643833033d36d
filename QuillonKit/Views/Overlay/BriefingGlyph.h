#pragma once

// The symbols of the daily briefing, the bug-news banner and the reporting line, drawn as vectors
// like the overlay's own (OverlayGlyph), which draws the chevron and the retest arrow for them.
// Named as the briefing's rows name them ("checkmark.seal", "envelope", ...).

#include <QColor>
#include <QString>

class QPainter;
class QRectF;

namespace tavrin::quillon::briefingGlyph {

// Paints `name` into `box`; an unknown name paints nothing.
void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& colour);

} // namespace tavrin::quillon::briefingGlyph
