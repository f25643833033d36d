#include "Tavrin/MenuBar/NotificationManager.h"

#include "common/PlatformText.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

NotificationManager::NotificationManager(NotificationCenter& desktop, QObject* parent)
    : NotificationCenter(parent), m_desktop(desktop)
{
    connect(&m_desktop, &NotificationCenter::actionInvoked, this, &NotificationManager::answered);
    connect(&m_desktop, &NotificationCenter::closed, this, [this](quint32 id) {
        if (m_shown.remove(id))
            Q_EMIT closed(id);
    });
}

void NotificationManager::post(const LocalNotification& notification, Delivered delivered)
{
    LocalNotification shown = notification;
    // Each feature writes its notices once; the desktop's own words are put in here, where all
    // of them pass.
    shown.title = PlatformText::shown(shown.title);
    shown.body = PlatformText::shown(shown.body);
    for (LocalNotification::Action& action : shown.actions)
        action.label = PlatformText::shown(action.label);
    const bool hasClick = std::ranges::any_of(
        shown.actions, [](const LocalNotification::Action& action) { return action.key == NoticeRoute::clickKey; });
    // The desktop reports a click on the body only when the notification offers it.
    if (!shown.clickData.isEmpty() && !hasClick)
        shown.actions.append({NoticeRoute::clickKey, QStringLiteral("Open")});
    QPointer self(this);
    m_desktop.post(shown, [self, clickData = shown.clickData, delivered = std::move(delivered)](Result<quint32> id) {
        if (self && id)
            self->m_shown.insert(*id, clickData);
        delivered(std::move(id));
    });
}

void NotificationManager::answered(quint32 id, const QString& actionKey)
{
    const auto found = m_shown.constFind(id);
    if (found == m_shown.cend())
        return; // not posted here, or already answered
    const QVariantMap clickData = *found;
    if (clickData.isEmpty()) {
        Q_EMIT actionInvoked(id, actionKey);
        return;
    }
    // One answer per notification: a second signal for the same id does nothing.
    m_shown.erase(found);
    follow(NoticeRoute::of(actionKey, clickData));
}

void NotificationManager::follow(const NoticeRoute& route)
{
    if (route.kind == NoticeRoute::Kind::none || !m_router)
        return;
    if (route.kind == NoticeRoute::Kind::openLink) {
        m_router(route);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, route] { m_router(route); }, Qt::QueuedConnection);
}

} // namespace tavrin
