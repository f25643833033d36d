#pragma once

// How the brain map fits the laid-out points into a view, and which node a point of the view
// lies on. Pure.

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace tavrin::BrainViewport {

inline constexpr double margin = 40;
inline constexpr double nodeRadius = 7;

// From layout units to the view: a uniform scale, then a shift.
struct Fit {
    double scale = 1;
    QPointF offset;
    QPointF map(const QPointF& point) const { return point * scale + offset; }
};

// The user's zoom stays within these; each button press multiplies or divides by the step.
inline constexpr double minZoom = 0.3;
inline constexpr double maxZoom = 8;
inline constexpr double zoomStep = 1.4;
// Beyond this zoom every node that is not faint carries its label.
inline constexpr double labelAllZoom = 1.8;

double zoomedIn(double zoom);
double zoomedOut(double zoom);

// Scales the points' bounds, kept in proportion, into `view` less the margin, centred; then
// the user's zoom about the centre and the pan (view points).
Fit fit(const QHash<QString, QPointF>& layout, const QRectF& view, double zoom = 1, const QPointF& pan = {});
// The node nearest to `point` (view coordinates) within the hit radius; none elsewhere.
std::optional<QString> nodeAt(const QHash<QString, QPointF>& layout, const Fit& toView, const QPointF& point);

} // namespace tavrin::BrainViewport
