/*
 * Draws the radar in layers, from the grid up to the labels, so that later parts lie on top of
 * earlier ones. The constructor fixes the spoke order once, and each paint works out centre and
 * radius afresh from the widget's current size. All positions come from RadarGeometry::point,
 * given a spoke index and a fraction of the radius.
 */
#include "Tavrin/Records/Views/RadarChart.h"

#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Records/Report/RadarGeometry.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

const QColor orange(0xFF, 0x95, 0x00);

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// The corners of one closed grid line: one point per spoke, all at the same fraction of the
// radius.
QPolygonF ring(const QPointF& centre, double radius, qsizetype spokes, double fraction)
{
    QPolygonF polygon;
    for (qsizetype i = 0; i < spokes; ++i)
        polygon << RadarGeometry::point(centre, radius, i, spokes, fraction);
    return polygon;
}

} // namespace

RadarChart::RadarChart(std::vector<DimensionScore> dimensions, QColor accent, std::optional<QString> weakestKey,
                       std::optional<QStringList> order, QWidget* parent)
    : QWidget(parent),
      m_ordered(RadarGeometry::ordered(dimensions, order)),
      m_accent(accent),
      m_weakestKey(std::move(weakestKey))
{
    // Tells layouts that the height depends on the width; heightForWidth answers with the width
    // itself, which asks for a square.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(RadarGeometry::accessibilityLabel(m_ordered));
}

void RadarChart::paintEvent(QPaintEvent*)
{
    const auto spokes = qsizetype(m_ordered.size());
    if (!RadarGeometry::drawable(spokes))
        return;
    // Square, fitted into the widget and centred in it.
    const double side = std::min(width(), height());
    // A widget of 300 by 200 gives a side of 200 and the centre (150, 100), leaving the spare
    // width equally on both sides.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double scale = Typography::scaleOf(this);
    const double radius = RadarGeometry::radius(QSizeF(side, side), scale);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const double fraction : {0.25, 0.5, 0.75, 1.0}) {
        // The outermost ring is drawn stronger, as the edge of the scale.
        painter.setPen(QPen(withOpacity(Qt::gray, fraction == 1.0 ? 0.35 : 0.18), 1));
        painter.drawPolygon(ring(centre, radius, spokes, fraction));
    }
    painter.setPen(QPen(withOpacity(Qt::gray, 0.18), 1));
    for (qsizetype i = 0; i < spokes; ++i)
        painter.drawLine(centre, RadarGeometry::point(centre, radius, i, spokes, 1.0));

    // Point i belongs to m_ordered[i]; the dots below rely on this when they take their position
    // from the polygon. A value of 50 becomes the fraction 0.5 and lies on the second ring.
    QPolygonF scores;
    for (qsizetype i = 0; i < spokes; ++i)
        scores << RadarGeometry::point(centre, radius, i, spokes, double(m_ordered[size_t(i)].value) / 100.0);
    painter.setBrush(withOpacity(m_accent, 0.25));
    painter.setPen(QPen(m_accent, 2));
    painter.drawPolygon(scores);

    painter.setFont(bfont(this, TextStyle::caption2));
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    for (qsizetype i = 0; i < spokes; ++i) {
        const DimensionScore& dimension = m_ordered[size_t(i)];
        const bool weakest = m_weakestKey && *m_weakestKey == dimension.key;
        const double dot = weakest ? 8 : 5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(weakest ? orange : m_accent);
        // The two lengths are radii, hence the halves: the weakest dimension gets a dot 8 wide,
        // the others 5.
        painter.drawEllipse(scores[i], dot / 2, dot / 2);

        // A fifth of the radius beyond the outer ring, so the text is centred clear of the grid.
        // The box is 120 by 20 around that point.
        const QPointF at = RadarGeometry::point(centre, radius, i, spokes, 1.2);
        const QString label = dimension.shortLabel();
        const QRectF box(at.x() - 60, at.y() - 10, 120, 20);
        painter.setPen(weakest ? orange : secondary);
        painter.drawText(box, Qt::AlignCenter, label);
    }
}

} // namespace tavrin
