/*
 * Reserves a fixed box with the bob room above the glyph and hands the painter callback a
 * rectangle shifted by the current offset, so offsets from minus the bob room to 0 stay inside the
 * widget.
 */
#include "HarniskRunApp/Views/GlyphView.h"

#include <QPainter>

namespace tavrin::runapp {

GlyphView::GlyphView(QSize glyphSize, int bobRoom, Painter painter, QWidget* parent)
    : QWidget(parent), m_glyphSize(glyphSize), m_bobRoom(bobRoom), m_painter(std::move(painter))
{
    setFixedSize(sizeHint());
}

void GlyphView::setVerticalOffset(double offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    update();
}

QSize GlyphView::sizeHint() const
{
    return m_glyphSize + QSize(0, m_bobRoom);
}

void GlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_painter(painter, QRectF(QPointF(0, m_bobRoom + m_offset), QSizeF(m_glyphSize)));
}

} // namespace tavrin::runapp
