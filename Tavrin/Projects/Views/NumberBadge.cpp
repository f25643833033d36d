/*
 * Draws the number and its circle by hand; both values are fixed at construction.
 */
#include "Tavrin/Projects/Views/NumberBadge.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QPainter>

namespace tavrin {

NumberBadge::NumberBadge(int number, bool highlighted, QWidget* parent)
    : QWidget(parent), m_number(number), m_highlighted(highlighted)
{
    // With a fixed policy a layout gives the badge the size from sizeHint(), which has to match
    // the circle in paintEvent().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A repaint is enough here, as paintEvent() fetches the font anew and the badge's size does
    // not depend on it.
    ScaleFollower::follow(this, [this] { update(); });
}

QSize NumberBadge::sizeHint() const
{
    return QSize(24, 24);
}

void NumberBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, 24, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_highlighted ? Color::systemBlue() : Color::quaternaryFill(palette()));
    painter.drawEllipse(circle);
    QFont font = bfont(this, TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(m_highlighted ? QColor(Qt::white) : Color::secondary(palette()));
    painter.drawText(circle, Qt::AlignCenter, QString::number(m_number));
}

} // namespace tavrin
