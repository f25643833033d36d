#pragma once

// The small symbols of the tester overlay's cards, drawn as vectors so that they look the same
// on every machine whatever icon theme and fonts it has.

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace tavrin::quillon {

enum class OverlayGlyph {
    chevronDown,
    chevronUp,
    chevronLeft,
    chevronRight,
    xmark,
    checkmark,
    circle,
    checkmarkCircleFill,
    xmarkCircleFill,
    circleLeftHalfFilled,
    squareAndPencil,
    textBubbleFill,
    thumbsUp,
    thumbsUpFill,
    thumbsDown,
    thumbsDownFill,
    arrowClockwise,
};

namespace overlayGlyph {

void paint(QPainter& painter, const QRectF& box, OverlayGlyph glyph, const QColor& colour);
QIcon icon(OverlayGlyph glyph, const QColor& colour, int size = 16);

inline const QColor green{0x2E, 0xA0, 0x43};
inline const QColor red{0xD7, 0x2C, 0x2C};
inline const QColor orange{0xE8, 0x8A, 0x1A};

} // namespace overlayGlyph

} // namespace tavrin::quillon
