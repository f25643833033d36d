#pragma once

// The application's notifications pass through here on their way to the desktop: every
// feature posts through this centre. It keeps the ids it posted until the desktop closes them,
// so that an answer to an id it never posted (another program's, or one from an earlier run)
// does nothing. A notification with click data gets the click on its body as an answer too,
// and its answers are routed here (NoticeRoute) to the one router; the answers to one without
// click data go on to the feature that posted it, by id.

#include "Tavrin/MenuBar/NoticeRoute.h"
#include "Tavrin/Platform/NotificationCenter.h"

#include <QHash>

#include <functional>

namespace tavrin {

class NotificationManager final : public NotificationCenter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationManager)
public:
    using Router = std::function<void(const NoticeRoute&)>;

    // `desktop` must outlive the manager.
    explicit NotificationManager(NotificationCenter& desktop, QObject* parent = nullptr);

    // Where routed answers go; a link is followed at once, the rest from the event loop, after
    // the desktop's signal has been handled. Without a router answers are dropped.
    void setRouter(Router router) { m_router = std::move(router); }

    void post(const LocalNotification& notification, Delivered delivered) override;

    // Whether the id was posted here and is still shown.
    bool isShown(quint32 id) const { return m_shown.contains(id); }

private:
    void answered(quint32 id, const QString& actionKey);
    void follow(const NoticeRoute& route);

    NotificationCenter& m_desktop;
    Router m_router;
    // The ids posted here and not yet closed, with their click data.
    QHash<quint32, QVariantMap> m_shown;
};

} // namespace tavrin
