#include "Tavrin/DesignKit/FocusRing.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace tavrin::FocusRing {

bool shown(const QWidget* widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QColor colour(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

void paint(QPainter& painter, const QRectF& bounds, double radius, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 2));
    painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace tavrin::FocusRing
