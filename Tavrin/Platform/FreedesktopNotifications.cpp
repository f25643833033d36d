#include "Tavrin/Platform/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace tavrin {

namespace {

QString service()
{
    return QStringLiteral("org.freedesktop.Notifications");
}
QString path()
{
    return QStringLiteral("/org/freedesktop/Notifications");
}

// The service's action list: key and label in turn.
QStringList flattened(const QList<LocalNotification::Action>& actions)
{
    QStringList list;
    for (const auto& action : actions)
        list << action.key << action.label;
    return list;
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QString applicationName, QObject* parent)
    : NotificationCenter(parent), m_applicationName(std::move(applicationName)), m_bus(QDBusConnection::sessionBus())
{
    m_bus.connect(service(), path(), service(), QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service(), path(), service(), QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

void FreedesktopNotifications::post(const LocalNotification& notification, Delivered delivered)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service(), path(), service(), QStringLiteral("Notify"));
    const int serverDefaultTimeout = -1;
    call << m_applicationName << uint(0) << QString() << notification.title << notification.body
         << flattened(notification.actions) << QVariantMap() << serverDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, delivered = std::move(delivered)] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            delivered(Result<quint32>::failure(reply.error().message()));
        else
            delivered(Result<quint32>::success(reply.value()));
    });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& actionKey)
{
    Q_EMIT actionInvoked(id, actionKey);
}

void FreedesktopNotifications::onClosed(uint id, uint)
{
    Q_EMIT closed(id);
}

} // namespace tavrin
