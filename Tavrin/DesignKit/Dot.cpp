/*
 * Paints a circle centred in a widget of fixed size policy; a new colour only asks for a repaint,
 * as the size stays.
 */
#include "Tavrin/DesignKit/Dot.h"

#include <QPainter>

namespace tavrin {

Dot::Dot(const QColor& color, double diameter, QWidget* parent) : QWidget(parent), m_color(color), m_diameter(diameter)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Dot::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize Dot::sizeHint() const
{
    // Rounded up so that a fractional diameter is not clipped: 7.5 asks for 8 by 8.
    const int side = qCeil(m_diameter);
    return QSize(side, side);
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()).center(), m_diameter / 2, m_diameter / 2);
}

} // namespace tavrin
