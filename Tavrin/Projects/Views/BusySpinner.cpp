/*
 * Advances an angle by timer and paints an arc at that angle on a full ring; the timer runs from
 * showEvent() to hideEvent(), so a hidden spinner does no work.
 */
#include "Tavrin/Projects/Views/BusySpinner.h"

#include "Tavrin/DesignKit/Color.h"

#include <QPainter>
#include <QtMath>

namespace tavrin {

BusySpinner::BusySpinner(double side, QWidget* parent) : QWidget(parent), m_side(side)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_turn.setInterval(80);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        // 12 steps of 30 degrees make a turn, which takes 12 * 80 = 960 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

QSize BusySpinner::sizeHint() const
{
    const int side = qCeil(m_side);
    return QSize(side, side);
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 3 for a side of 24 and stays at 1.5 for 12 and below.
    const double pen = std::max(1.5, m_side / 8);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    painter.setPen(QPen(Color::quaternary(palette()), pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(Color::secondary(palette()), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree and counter-clockwise, so the minus sign
    // makes the arc turn clockwise.
    painter.drawArc(box, -m_angle * 16, 100 * 16);
}

void BusySpinner::showEvent(QShowEvent*)
{
    m_turn.start();
}

void BusySpinner::hideEvent(QHideEvent*)
{
    m_turn.stop();
}

} // namespace tavrin
