/*
 * Draws dots by copying small images that are rendered on first use and then kept. A draw snaps
 * the point to a whole device pixel, looks the image up by shape, radius and colour, and places it
 * by half its side. Callers check usable() first, as draw() itself does not.
 */
#include "Tavrin/Brain/Views/DotStamps.h"

#include <QPainter>

#include <cmath>

namespace tavrin {

namespace {

constexpr double squareCorner = 3;

// The stamp's side: the shape and a pixel of room all round, even so that its centre is a
// pixel corner.
int sideFor(double radius)
{
    // A radius of 4.5 rounds up to 5, plus 1 makes 6, so the side is 12 and the centre lies at 6.
    return 2 * (int(std::ceil(radius)) + 1);
}

} // namespace

bool DotStamps::usable(const QPainter& painter)
{
    // The transform types are ordered by complexity, so this admits none and a plain shift;
    // scaling or rotating would resample the image.
    return !painter.testRenderHint(QPainter::Antialiasing)
        && painter.deviceTransform().type() <= QTransform::TxTranslate;
}

QPointF DotStamps::snapped(const QPainter& painter, const QPointF& at)
{
    const QTransform& toDevice = painter.deviceTransform();
    const QPointF shift(toDevice.dx(), toDevice.dy());
    const QPointF device = at + shift;
    // Rounded in device space and shifted back: x = 10.3 under a shift of 0.5 is 10.8 on the
    // device, rounds to 11 and returns as 10.5.
    return QPointF(std::round(device.x()), std::round(device.y())) - shift;
}

void DotStamps::draw(QPainter& painter, Shape shape, double radius, const QColor& fill, const QPointF& at)
{
    const int half = sideFor(radius) / 2;
    painter.drawImage(snapped(painter, at) - QPointF(half, half), stamp(shape, radius, fill));
}

const QImage& DotStamps::stamp(Shape shape, double radius, const QColor& fill)
{
    // The radius is compared exactly and the colour includes its alpha, so the slightest
    // difference makes a further image; nothing here removes entries.
    const auto key = std::tuple(shape, radius, quint64(fill.rgba64()));
    if (const auto kept = m_stamps.find(key); kept != m_stamps.end())
        return kept->second;
    const int side = sideFor(radius);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const int middle = side / 2;
    const QPointF centre(middle, middle);
    if (shape == Shape::RoundedSquare)
        painter.drawRoundedRect(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), squareCorner,
                                squareCorner);
    else
        painter.drawEllipse(centre, radius, radius);
    // The painter must let go of the image before it is moved into the map.
    painter.end();
    // Map nodes stay in place on later inserts, so the returned reference remains valid.
    return m_stamps.emplace(key, std::move(image)).first->second;
}

} // namespace tavrin
