#pragma once

// The map of the thought map: the world outline in an equirectangular projection with one
// round marker per pin (its count inside; the picked one in the accent colour). Drag pans,
// the wheel zooms; a click on a marker picks its pin without moving the map.

#include "Tavrin/Callouts/ThoughtMap.h"

#include <QWidget>

#include <optional>

namespace tavrin {

class ThoughtMapCanvas final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThoughtMapCanvas)

public:
    explicit ThoughtMapCanvas(QWidget* parent = nullptr);

    void setPins(std::vector<thoughtMap::Pin> pins);
    void setPicked(const std::optional<QString>& id);
    // Frames every pin (the whole world without pins) from now on, also after a resize.
    void frameAll();
    // Centres on the position and shows `metres` north to south and east to west.
    void showRegion(double latitude, double longitude, double metres);
    // Where the marker of the pin stands; none when it is not on the canvas.
    std::optional<QPointF> markerCentre(const QString& id) const;

Q_SIGNALS:
    void pinClicked(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointF toScreen(double latitude, double longitude) const;
    // Fits the span of degrees (latitude, longitude) around the centre into the canvas.
    void fit(double latitudeSpan, double longitudeSpan);
    std::optional<QString> pinAt(const QPointF& point) const;

    std::vector<thoughtMap::Pin> m_pins;
    std::optional<QString> m_picked;
    QPointF m_centre; // longitude, latitude
    double m_pixelsPerDegree = 1;
    bool m_automatic = true;
    std::optional<QPointF> m_dragFrom;
    bool m_dragged = false;
};

} // namespace tavrin
