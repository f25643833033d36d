#include "Tavrin/DesignKit/LinkButton.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QEvent>

namespace tavrin {

LinkButton::LinkButton(const QString& text, double points, QWidget* parent)
    : QPushButton(text, parent), m_points(points)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyLook();
}

void LinkButton::applyLook()
{
    setFont(bfont(this, m_points));
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"
                                 "QPushButton:disabled { color: palette(mid); }"));
}

bool LinkButton::event(QEvent* event)
{
    if (event->type() == Typography::scaleChangedEvent() || event->type() == QEvent::ParentChange)
        setFont(bfont(this, m_points));
    return QPushButton::event(event);
}

} // namespace tavrin
