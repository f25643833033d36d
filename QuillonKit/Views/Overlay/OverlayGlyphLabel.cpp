/*
 * Centres one vector symbol in a fixed square and lets mouse events through to the widget beneath.
 */
#include "QuillonKit/Views/Overlay/OverlayGlyphLabel.h"

#include <QPainter>

namespace tavrin::quillon {

OverlayGlyphLabel::OverlayGlyphLabel(std::optional<OverlayGlyph> glyph, QColor colour, int size, QWidget* parent)
    : QWidget(parent), m_glyph(glyph), m_colour(colour)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OverlayGlyphLabel::paintEvent(QPaintEvent*)
{
    if (!m_glyph)
        return;
    QPainter painter(this);
    // Leaves a pixel free on every side: size 20 gives an 18-pixel box at (1, 1).
    const qreal side = std::min(width(), height()) - 2;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    overlayGlyph::paint(painter, box, *m_glyph, m_colour);
}

} // namespace tavrin::quillon
