/*
 * Shows one briefing symbol by passing its stored name and colour to briefingGlyph::paint at each
 * repaint.
 */
#include "QuillonKit/Views/Overlay/BriefingGlyphLabel.h"

#include "QuillonKit/Views/Overlay/BriefingGlyph.h"

#include <QPainter>

namespace tavrin::quillon {

BriefingGlyphLabel::BriefingGlyphLabel(QString name, QColor colour, int size, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_colour(colour)
{
    setFixedSize(size, size);
    // Clicks and hovering reach the widget beneath, so a row stays clickable under its symbol.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BriefingGlyphLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Leaves a pixel free on each side for the stroke: a size of 16 gives a box of 14 at (1, 1).
    const qreal side = std::min(width(), height()) - 2;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    briefingGlyph::paint(painter, box, m_name, m_colour);
}

} // namespace tavrin::quillon
