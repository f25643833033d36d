/*
 * Paints a track and a tinted fill over it. The share is stored as given and limited only when its
 * width is computed, in filledWidth().
 */
#include "Tavrin/DesignKit/GaugeBar.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QPainter>

#include <cmath>

namespace tavrin {

GaugeBar::GaugeBar(double share, const QColor& tint, int height, QWidget* parent)
    : QWidget(parent), m_share(share), m_tint(tint), m_height(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GaugeBar::setShare(double share)
{
    if (share == m_share)
        return;
    m_share = share;
    update();
}

double GaugeBar::filledWidth(double share, double fullWidth)
{
    // std::clamp would hand NaN back, as every comparison with it is false.
    if (std::isnan(share))
        return 0;
    // With a full width of 200, 0.25 gives 50 and 1.4 gives 200.
    return fullWidth * std::clamp(share, 0.0, 1.0);
}

QSize GaugeBar::sizeHint() const
{
    return QSize(80, m_height);
}

void GaugeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF track(0, 0, width(), m_height);
    Shapes::capsule(painter, track, Color::quaternary(palette()));
    const double filled = filledWidth(m_share, width());
    if (filled > 0)
        Shapes::capsule(painter, QRectF(0, 0, filled, m_height), m_tint);
}

} // namespace tavrin
