/*
 * Sends notifications over D-Bus without blocking and passes the service's signals on as Qt
 * signals. The first post asks for the service's capabilities, because they decide whether the
 * body is escaped; m_bodyMarkup keeps the answer, and later posts go straight to notify. On
 * success delivered gets the id the service assigned, which is also the id that actionInvoked and
 * closed carry.
 */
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
    // Two actions give four entries; the service pairs them by position, so a label must directly
    // follow its key.
    QStringList list;
    for (const auto& action : actions)
        list << action.key << action.label;
    return list;
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QString applicationName, QObject* parent)
    : NotificationCenter(parent), m_applicationName(std::move(applicationName)), m_bus(QDBusConnection::sessionBus())
{
    // SLOT matches by text at run time: renaming a slot or changing its parameters still compiles,
    // but the signal no longer arrives unless these strings change too.
    m_bus.connect(service(), path(), service(), QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service(), path(), service(), QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

void FreedesktopNotifications::post(const LocalNotification& notification, Delivered delivered)
{
    // Tests whether an answer is known, not whether it is true. Posts made before the first answer
    // arrives each send their own query.
    if (m_bodyMarkup) {
        notify(notification, *m_bodyMarkup, std::move(delivered));
        return;
    }
    const QDBusMessage ask = QDBusMessage::createMethodCall(service(), path(), service(),
                                                            QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    // The notification is captured by copy because the caller's reference may be gone when the
    // answer comes; mutable lets delivered be moved on.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, notification, delivered = std::move(delivered)]() mutable {
                watcher->deleteLater();
                const QDBusPendingReply<QStringList> reply = *watcher;
                // Unknown capabilities count as markup: escaped text is the safe side.
                const bool markup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
                // Only a real answer is kept: after a failed query the next post asks again.
                if (!reply.isError())
                    m_bodyMarkup = markup;
                notify(notification, markup, std::move(delivered));
            });
}

void FreedesktopNotifications::notify(const LocalNotification& notification, bool bodyMarkup, Delivered delivered)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service(), path(), service(), QStringLiteral("Notify"));
    const int serverDefaultTimeout = -1;
    // With markup, "a<b" is sent as "a&lt;b" and shown as "a<b"; without it, escaping would show
    // the entity itself.
    const QString body = bodyMarkup ? notification.body.toHtmlEscaped() : notification.body;
    // The urgency hint has to travel as a D-Bus byte, so the cast to uchar must stay; an int would
    // be sent as another type.
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(uchar(notification.urgency))}};
    // D-Bus sends each argument with its own type, so order and types must match Notify's
    // signature. The uint(0) replaces no earlier notification, and the empty string means no icon.
    call << m_applicationName << uint(0) << QString() << notification.title << body << flattened(notification.actions)
         << hints << serverDefaultTimeout;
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
