#include "Tavrin/DesignKit/LinkButton.h"

#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QEvent>

namespace tavrin {

LinkButton::LinkButton(const QString& text, double points, QWidget* parent)
    : QPushButton(text, parent), m_points(points)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reached by Tab, not taken by a click, so that the ring shows only for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    applyLook();
    ScaleFollower::follow(this, [this] { setFont(bfont(this, m_points)); }, {QEvent::ParentChange});
}

void LinkButton::applyLook()
{
    setFont(bfont(this, m_points));
    // The transparent border keeps the size when the focus ring takes its place.
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid transparent; border-radius: 3px; padding: 0 1px; "
                                 "color: palette(link); }"
                                 "QPushButton:focus { border-color: palette(highlight); }"
                                 "QPushButton:disabled { color: palette(mid); }"));
}

} // namespace tavrin
