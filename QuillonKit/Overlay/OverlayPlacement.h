#pragma once

// Where the overlay's button sits: its spot, stored the first time it is shown, and the drag that
// moves it. The overlay's model owns it and tells its views of each change.

#include "QuillonKit/Overlay/OverlayGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

namespace tavrin::quillon {

class OverlayPlacement final {
public:
    OverlayPlacement(overlayGeometry::Horizontal horizontal, overlayGeometry::Vertical vertical,
                     overlayGeometry::Insets insets, std::function<void()> changed);

    // The centre shown in an overlay of `size`; the first call stores the default spot.
    QPointF shownCenter(QSizeF size);
    std::optional<QPointF> position() const { return m_position; }
    QPointF dragOffset() const { return m_dragOffset; }
    void dragMoved(QPointF translation);
    void dragEnded(QPointF translation, QRectF reach);

private:
    overlayGeometry::Horizontal m_horizontal;
    overlayGeometry::Vertical m_vertical;
    overlayGeometry::Insets m_insets;
    std::function<void()> m_changed;
    std::optional<QPointF> m_position;
    QPointF m_dragOffset;
};

} // namespace tavrin::quillon
