#pragma once

// The brain map's dots stamped from kept images, one per shape, size and colour: the rasterizer
// works out a dot's outline once instead of once per node and frame. A stamped dot is centred on
// the device pixel corner nearest to its point, so that the kept image lands on whole pixels and
// covers exactly the pixels its own drawing there would.

#include <QColor>
#include <QImage>
#include <QPointF>

#include <map>
#include <tuple>

class QPainter;

namespace tavrin {

class DotStamps {
public:
    enum class Shape { Disc, RoundedSquare };

    // Whether the painter can take stamps: smoothing off, and a shift as its only transform.
    static bool usable(const QPainter& painter);
    // The point a stamped dot at `at` is centred on, in the painter's coordinates.
    static QPointF snapped(const QPainter& painter, const QPointF& at);
    // Fills the shape (a disc of `radius`, or a square of side 2 × `radius` with corners of 3)
    // in `fill` around snapped(at), without an outline.
    void draw(QPainter& painter, Shape shape, double radius, const QColor& fill, const QPointF& at);

private:
    const QImage& stamp(Shape shape, double radius, const QColor& fill);

    std::map<std::tuple<Shape, double, quint64>, QImage> m_stamps;
};

} // namespace tavrin
