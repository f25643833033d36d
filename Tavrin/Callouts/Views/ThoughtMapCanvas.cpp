/*
 * Draws the map and turns mouse input into changes of the view. The view is two values, m_centre
 * in degrees and m_pixelsPerDegree, and toScreen is the one conversion that drawing, hit testing
 * and markerCentre share. While m_automatic is set, new pins and resizes frame the pins afresh; a
 * drag, the wheel or showRegion clears it, so that the user's view is left alone until frameAll
 * sets it again.
 */
#include "Tavrin/Callouts/Views/ThoughtMapCanvas.h"

#include "Tavrin/Callouts/Views/WorldOutline.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tavrin {

namespace {

// In screen pixels, so markers keep their size at every zoom.
constexpr double markerSize = 28;
// Holds for a degree of latitude; a degree of longitude shrinks with the cosine of the latitude,
// see showRegion.
constexpr double metresPerDegree = 111320;
// Closer than this, the outline says nothing any more.
constexpr double maxPixelsPerDegree = 2e6;

} // namespace

ThoughtMapCanvas::ThoughtMapCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("thoughtMapCanvas"));
    setMinimumSize(200, 200);
    // Without tracking, move events come only while a button is held.
    setMouseTracking(false);
}

void ThoughtMapCanvas::setPins(std::vector<thoughtMap::Pin> pins)
{
    m_pins = std::move(pins);
    if (m_automatic)
        frameAll();
    update();
}

void ThoughtMapCanvas::setPicked(const std::optional<QString>& id)
{
    // The id is not checked against the pins; one that matches none simply highlights nothing.
    m_picked = id;
    update();
}

void ThoughtMapCanvas::frameAll()
{
    m_automatic = true;
    if (m_pins.empty()) {
        // Longitude 0, latitude 10: the 160 degrees of height then run from 70 south to 90 north.
        m_centre = {0, 10};
        fit(160, 360);
        return;
    }
    // Starts with the limits reversed, so the first pin replaces all four. A single pin gives
    // spans of 0, which the lower bound of 0.05 degrees below turns into a usable view.
    double south = 90, north = -90, west = 180, east = -180;
    for (const thoughtMap::Pin& pin : m_pins) {
        south = std::min(south, pin.latitude);
        north = std::max(north, pin.latitude);
        west = std::min(west, pin.longitude);
        east = std::max(east, pin.longitude);
    }
    m_centre = {(west + east) / 2, (south + north) / 2};
    // A margin around the pins, and never closer than a town's width.
    fit(std::max(0.05, (north - south) * 1.4), std::max(0.05, (east - west) * 1.4));
}

void ThoughtMapCanvas::showRegion(double latitude, double longitude, double metres)
{
    m_automatic = false;
    m_centre = {longitude, latitude};
    // At latitude 60 the cosine is 0.5, so 1000 metres are about 0.009 degrees of latitude but
    // 0.018 of longitude. The floor of 0.01 keeps the division from blowing up at the poles.
    const double cosine = std::max(0.01, std::cos(latitude * std::numbers::pi / 180));
    fit(metres / metresPerDegree, metres / (metresPerDegree * cosine));
}

void ThoughtMapCanvas::fit(double latitudeSpan, double longitudeSpan)
{
    // The smaller scale wins, so both spans fit: 700 x 400 pixels for 7 degrees of longitude and
    // 5.6 of latitude gives min(100, 71.4) = 71.4. Both spans are divisors and must be above zero.
    m_pixelsPerDegree = std::min(width() / longitudeSpan, height() / latitudeSpan);
    // The lower limit also keeps the scale above zero on a canvas without size; dragging divides
    // by it.
    m_pixelsPerDegree = std::clamp(m_pixelsPerDegree, 0.1, maxPixelsPerDegree);
    update();
}

QPointF ThoughtMapCanvas::toScreen(double latitude, double longitude) const
{
    // Latitude grows upwards and screen y downwards, hence the minus. With the centre at longitude
    // 10, latitude 50, 20 pixels per degree and 400 x 300 pixels, latitude 51, longitude 12 lands
    // at (240, 130).
    return {width() / 2.0 + (longitude - m_centre.x()) * m_pixelsPerDegree,
            height() / 2.0 - (latitude - m_centre.y()) * m_pixelsPerDegree};
}

std::optional<QPointF> ThoughtMapCanvas::markerCentre(const QString& id) const
{
    for (const thoughtMap::Pin& pin : m_pins)
        if (pin.id() == id) {
            const QPointF centre = toScreen(pin.latitude, pin.longitude);
            // Only the centre counts: a marker that reaches into the canvas from outside gives
            // none.
            if (rect().contains(centre.toPoint()))
                return centre;
        }
    return std::nullopt;
}

std::optional<QString> ThoughtMapCanvas::pinAt(const QPointF& point) const
{
    // The last drawn marker lies on top.
    for (auto pin = m_pins.rbegin(); pin != m_pins.rend(); ++pin) {
        const QPointF centre = toScreen(pin->latitude, pin->longitude);
        // Measured in pixels after the conversion, so the target is the drawn circle, 14 pixels
        // around the centre, at any zoom.
        if (QLineF(centre, point).length() <= markerSize / 2)
            return pin->id();
    }
    return std::nullopt;
}

void ThoughtMapCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Taken from the palette at each paint, so the map's colours follow a change of theme.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    painter.fillRect(rect(), dark ? QColor(28, 42, 58) : QColor(214, 230, 242));

    painter.setPen(QPen(dark ? QColor(120, 130, 120) : QColor(150, 160, 140), 1));
    painter.setBrush(dark ? QColor(62, 68, 60) : QColor(236, 232, 218));
    for (const QPolygonF& mass : worldOutline::landMasses()) {
        QPolygonF onScreen;
        onScreen.reserve(mass.size());
        // Outline points hold longitude in x and latitude in y, while toScreen takes the latitude
        // first.
        for (const QPointF& point : mass)
            onScreen << toScreen(point.y(), point.x());
        painter.drawPolygon(onScreen);
    }

    painter.setFont(bfont(this, 12, QFont::DemiBold));
    // The biggest pins last, so that they stay on top.
    for (auto pin = m_pins.rbegin(); pin != m_pins.rend(); ++pin) {
        const QPointF centre = toScreen(pin->latitude, pin->longitude);
        const QRectF circle(centre.x() - markerSize / 2, centre.y() - markerSize / 2, markerSize, markerSize);
        const bool picked = m_picked && *m_picked == pin->id();
        painter.setBrush(picked ? palette().color(QPalette::Highlight) : Color::systemOrange());
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawEllipse(circle);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, QString::number(pin->finds.size()));
    }
}

void ThoughtMapCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_automatic)
        frameAll();
}

void ThoughtMapCanvas::mousePressEvent(QMouseEvent* event)
{
    m_dragFrom = event->position();
    m_dragged = false;
}

void ThoughtMapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragFrom)
        return;
    const QPointF moved = event->position() - *m_dragFrom;
    // Below 4 pixels in all it may still be a click: 2 across and 1 down is 3 and moves nothing.
    // m_dragFrom stays put meanwhile, so the first pan step makes up for the held-back movement.
    if (!m_dragged && moved.manhattanLength() < 4)
        return;
    m_dragged = true;
    m_automatic = false;
    // The centre moves against the hand, which keeps the same place under the pointer: at 20
    // pixels per degree, 40 right and 10 down shift it by -2 degrees of longitude and +0.5 of
    // latitude.
    m_centre -= QPointF(moved.x() / m_pixelsPerDegree, -moved.y() / m_pixelsPerDegree);
    // The next event then measures only its own step; otherwise earlier movement would be added
    // again.
    m_dragFrom = event->position();
    update();
}

void ThoughtMapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before the reset, which clears what it depends on.
    const bool click = m_dragFrom && !m_dragged;
    m_dragFrom.reset();
    if (!click)
        return;
    // Only announces the pin; the highlight changes when setPicked is called.
    if (const std::optional<QString> id = pinAt(event->position()))
        Q_EMIT pinClicked(*id);
}

void ThoughtMapCanvas::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120, so one notch scales by 1.25 and half a notch, 60, by about 1.12.
    // The centre of the view, not the pointer, stays fixed.
    const double steps = event->angleDelta().y() / 120.0;
    // Purely sideways scrolling must not end the automatic framing.
    if (steps == 0)
        return;
    m_automatic = false;
    m_pixelsPerDegree = std::clamp(m_pixelsPerDegree * std::pow(1.25, steps), 0.1, maxPixelsPerDegree);
    update();
}

} // namespace tavrin
