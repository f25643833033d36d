#pragma once

// Local notifications through the desktop's org.freedesktop.Notifications service on the
// session bus. Texts are shown as given: where the service reads markup in the body, the body
// is escaped first, so that a title or body taken from outside (a mail, a callout) cannot add
// links or images.

#include "Tavrin/Platform/NotificationCenter.h"

#include <QDBusConnection>

#include <optional>

namespace tavrin {

class FreedesktopNotifications final : public NotificationCenter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreedesktopNotifications)
public:
    // `applicationName` is what the desktop shows as the sender.
    explicit FreedesktopNotifications(QString applicationName, QObject* parent = nullptr);

    void post(const LocalNotification& notification, Delivered delivered) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onClosed(uint id, uint reason);

private:
    void notify(const LocalNotification& notification, bool bodyMarkup, Delivered delivered);

    QString m_applicationName;
    std::optional<bool> m_bodyMarkup; // asked of the service before the first notification
    QDBusConnection m_bus;
};

} // namespace tavrin
