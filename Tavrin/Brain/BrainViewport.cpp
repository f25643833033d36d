#include "Tavrin/Brain/BrainViewport.h"

#include <QLineF>

#include <algorithm>

namespace tavrin::BrainViewport {

double zoomedIn(double zoom)
{
    return std::min(zoom * zoomStep, maxZoom);
}

double zoomedOut(double zoom)
{
    return std::max(zoom / zoomStep, minZoom);
}

Fit fit(const QHash<QString, QPointF>& layout, const QRectF& view, double zoom, const QPointF& pan)
{
    if (layout.isEmpty())
        return {};
    // By hand: a rectangle of no size is null, and Qt's union passes over null rectangles.
    double left = layout.constBegin().value().x();
    double right = left;
    double top = layout.constBegin().value().y();
    double bottom = top;
    for (const QPointF& point : layout) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
    const QRectF inner = view.adjusted(margin, margin, -margin, -margin);
    const double width = std::max(bounds.width(), 1.0);
    const double height = std::max(bounds.height(), 1.0);
    const double scale = std::max(std::min(inner.width() / width, inner.height() / height), 0.0001) * zoom;
    return {scale, inner.center() + pan - bounds.center() * scale};
}

std::optional<QString> nodeAt(const QHash<QString, QPointF>& layout, const Fit& toView, const QPointF& point)
{
    std::optional<QString> nearest;
    double best = nodeRadius * 1.5;
    for (auto it = layout.constBegin(); it != layout.constEnd(); ++it) {
        const double distance = QLineF(toView.map(it.value()), point).length();
        // Ties go to the smaller id, so a click always picks the same node.
        if (distance < best || (nearest && distance == best && it.key() < *nearest)) {
            best = distance;
            nearest = it.key();
        }
    }
    return nearest;
}

} // namespace tavrin::BrainViewport
