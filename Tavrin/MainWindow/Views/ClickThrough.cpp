#include "Tavrin/MainWindow/Views/ClickThrough.h"

#include "common/LiveReach.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace tavrin {

ClickThrough::ClickThrough(QWidget* source, QAbstractButton* target) : QObject(source), m_target(target)
{
    source->installEventFilter(this);
    liveReach::pressesOn(source, target); // a remote hand's press on the text is one on the button
}

bool ClickThrough::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && m_target->isEnabled()) {
        m_target->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavrin
