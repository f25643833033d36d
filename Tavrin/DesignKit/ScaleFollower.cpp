/*
 * Runs a callback whenever the followed widget receives the scale change event or one of the extra
 * event types given, before the widget itself handles that event.
 */
#include "Tavrin/DesignKit/ScaleFollower.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QWidget>

#include <algorithm>

namespace tavrin {

void ScaleFollower::follow(QWidget* view, std::function<void()> relayout, std::initializer_list<QEvent::Type> alsoOn)
{
    // The view owns the follower as its QObject parent, so it goes with the view and nobody has to
    // keep the pointer.
    new ScaleFollower(view, std::move(relayout), alsoOn);
}

ScaleFollower::ScaleFollower(QWidget* view, std::function<void()> relayout, std::initializer_list<QEvent::Type> alsoOn)
    : QObject(view), m_view(view), m_relayout(std::move(relayout)), m_alsoOn(alsoOn)
{
    view->installEventFilter(this);
}

bool ScaleFollower::eventFilter(QObject* watched, QEvent* event)
{
    // The view's own base handler still sees the event: the follower only listens.
    if (watched == m_view
        && (event->type() == Typography::scaleChangedEvent()
            || std::ranges::find(m_alsoOn, event->type()) != m_alsoOn.end()))
        m_relayout();
    return false;
}

} // namespace tavrin
