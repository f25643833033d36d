#pragma once

// Local notifications through the desktop's org.freedesktop.Notifications service on the
// session bus.

#include "Tavrin/Platform/NotificationCenter.h"

#include <QDBusConnection>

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
    QString m_applicationName;
    QDBusConnection m_bus;
};

} // namespace tavrin
