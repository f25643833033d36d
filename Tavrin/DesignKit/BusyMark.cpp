/*
 * Draws an endless progress mark, as a ring or a bar, from a step counter. Showing the widget
 * starts a timer and hiding it stops it; each timeout moves the counter on, wrapping at the end,
 * and asks for a repaint, which turns the step into a phase. Drawing the ring and deriving a phase
 * from elapsed time need no widget.
 */
#include "Tavrin/DesignKit/BusyMark.h"

#include "Tavrin/DesignKit/Color.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace tavrin {

BusyMark* BusyMark::ring(double side, QWidget* parent)
{
    return new BusyMark(Look::ring, QSizeF(side, side), parent);
}

BusyMark* BusyMark::bar(QSize size, QWidget* parent)
{
    return new BusyMark(Look::bar, size, parent);
}

BusyMark::BusyMark(Look look, QSizeF size, QWidget* parent) : QWidget(parent), m_look(look), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (look == Look::bar)
        setFixedSize(size.toSize());
    m_tick.setInterval(tick);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % steps;
        update();
    });
}

QSize BusyMark::sizeHint() const
{
    return QSize(qCeil(m_size.width()), qCeil(m_size.height()));
}

void BusyMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look == Look::ring)
        paintRing(painter, QRectF(rect()), phase(), palette());
    else
        paintBar(painter);
}

// A faint circle with an arc of 100° drawn strong, a twelfth of a turn further each tick.
void BusyMark::paintRing(QPainter& painter, const QRectF& frame, double phase, const QPalette& palette)
{
    const double side = std::min(frame.width(), frame.height());
    // A ring 16 wide gets a pen of 2; below 12 the pen stays at 1.5. The box is inset by a whole
    // pen, so the stroke, centred on its edge, stays inside.
    const double pen = std::max(1.5, side / 8);
    const QRectF square(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const QRectF box = square.adjusted(pen, pen, -pen, -pen);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Color::quaternary(palette), pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(Color::secondary(palette), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, counter-clockwise; the minus sign turns the arc
    // clockwise. Phase 0.25 starts it at -1440, a quarter turn on.
    painter.drawArc(box, int(-phase * 360 * 16), 100 * 16);
    painter.restore();
}

double BusyMark::phaseAt(std::chrono::milliseconds elapsed)
{
    // The division drops the part of a tick: 250 ms is 3 ticks, phase 0.25, and 960 ms is back at
    // 0.
    return double((elapsed / tick) % steps) / steps;
}

// A faint rounded track with a stretch of a third of it drawn strong, sliding in from the
// left and out at the right.
void BusyMark::paintBar(QPainter& painter) const
{
    const QRectF track(rect());
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::quaternaryFill(palette()));
    painter.drawRoundedRect(track, radius, radius);
    const double stretch = track.width() / 3;
    // At phase 0 the stretch lies wholly left of the track; at 0.5 in a track 40 wide it starts at
    // 13.3, the middle third.
    const double left = -stretch + phase() * (track.width() + stretch);
    painter.setClipRect(track);
    painter.setBrush(Color::secondary(palette()));
    painter.drawRoundedRect(QRectF(left, track.top(), stretch, track.height()), radius, radius);
}

void BusyMark::showEvent(QShowEvent*)
{
    m_tick.start();
}

void BusyMark::hideEvent(QHideEvent*)
{
    m_tick.stop();
}

} // namespace tavrin
