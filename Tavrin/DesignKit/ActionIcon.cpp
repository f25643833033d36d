/*
 * Paints a fixed-size button by hand: a rounded plate, a centred symbol and, when it is due, a
 * focus ring. Colours are taken from the palette at each paint, so they follow the enabled and
 * pressed states.
 */
#include "Tavrin/DesignKit/ActionIcon.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FocusRing.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "common/PlatformText.h"

#include <QPainter>

namespace tavrin {

ActionIcon::ActionIcon(const QString& icon, const QString& tip, bool disabled, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setToolTip(PlatformText::shown(tip));
    setAccessibleName(PlatformText::shown(tip));
    setEnabled(!disabled);
    setCursor(Qt::PointingHandCursor);
    FocusRing::track(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ActionIcon::sizeHint() const
{
    return QSize(28, 24);
}

void ActionIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Shapes::rounded(painter, QRectF(rect()), 6, Color::quaternary(palette()));
    const QColor ink = isEnabled() ? Color::primary(palette()) : Color::tertiary(palette());
    // Half the symbol's side is taken off the centre: in a 28 by 24 button the centre (14, 12)
    // puts the symbol's corner at (6, 4).
    const QRectF glyph(QRectF(rect()).center() - QPointF(8, 8), QSizeF(16, 16));
    Icons::paint(painter, glyph, m_icon, isDown() ? Color::secondary(palette()) : ink);
    if (FocusRing::shown(this))
        FocusRing::paint(painter, QRectF(rect()), 6, FocusRing::colour(palette()));
}

} // namespace tavrin
