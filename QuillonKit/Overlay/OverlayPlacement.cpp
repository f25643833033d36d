/*
 * Keeps the button's stored spot apart from the running drag and joins the two only when the
 * centre is asked for. The `changed` callback must not be empty, as both drag methods call it
 * untested.
 */
#include "QuillonKit/Overlay/OverlayPlacement.h"

namespace tavrin::quillon {

OverlayPlacement::OverlayPlacement(overlayGeometry::Horizontal horizontal, overlayGeometry::Vertical vertical,
                                   overlayGeometry::Insets insets, std::function<void()> changed)
    : m_horizontal(horizontal), m_vertical(vertical), m_insets(insets), m_changed(std::move(changed))
{
}

QPointF OverlayPlacement::shownCenter(QSizeF size)
{
    QPointF centre;
    if (m_position) {
        centre = *m_position;
    } else {
        centre = overlayGeometry::defaultCenter(size, m_horizontal, m_vertical, m_insets);
        m_position = centre;
    }
    // Only the result is clamped; the stored spot stays as it was, so it counts again when a
    // shrunken overlay grows back.
    return overlayGeometry::clamped(centre + m_dragOffset, QRectF(QPointF(0, 0), size));
}

void OverlayPlacement::dragMoved(QPointF translation)
{
    // The translation is the whole way since the drag began, so it replaces the last one.
    m_dragOffset = translation;
    m_changed();
}

void OverlayPlacement::dragEnded(QPointF translation, QRectF reach)
{
    m_position = overlayGeometry::clamped(m_position.value_or(QPointF(0, 0)) + translation, reach);
    // Cleared before the callback, or a view asking for the centre would add the translation a
    // second time.
    m_dragOffset = QPointF(0, 0);
    m_changed();
}

} // namespace tavrin::quillon
