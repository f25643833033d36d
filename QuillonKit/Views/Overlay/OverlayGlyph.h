#pragma once

// The symbols of the tester overlay, its cards, the daily briefing, the bug-news banner and the
// reporting line, drawn as vectors so that they look the same on every machine whatever icon
// theme and fonts it has. The briefing's rows name theirs as text ("checkmark.seal", "envelope",
// ...): named() turns such a name into its symbol.

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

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
    // The briefing's row symbols, drawn with a finer line.
    checkmarkSeal,
    checkmarkSealFill,
    envelope,
    docOnDoc,
    ellipsis,
    checklist,
    ladybug,
    person,
};

namespace overlayGlyph {

void paint(QPainter& painter, const QRectF& box, OverlayGlyph glyph, const QColor& colour);
// The symbol of a name such as "chevron.right" or "checkmark.seal.fill"; absent for an unknown one.
std::optional<OverlayGlyph> named(const QString& name);
QIcon icon(OverlayGlyph glyph, const QColor& colour, int size = 16);

inline const QColor green{0x2E, 0xA0, 0x43};
inline const QColor red{0xD7, 0x2C, 0x2C};
inline const QColor orange{0xE8, 0x8A, 0x1A};

} // namespace overlayGlyph

} // namespace tavrin::quillon
