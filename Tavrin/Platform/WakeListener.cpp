/*
 * Subscribes to the login manager's sleep signal on the given bus and turns its "false" into
 * woke(). The constructor does all the wiring; without a connected bus the object stays silent.
 */
#include "Tavrin/Platform/WakeListener.h"

namespace tavrin {

const QString WakeListener::service = QStringLiteral("org.freedesktop.login1");
const QString WakeListener::path = QStringLiteral("/org/freedesktop/login1");
const QString WakeListener::interface = QStringLiteral("org.freedesktop.login1.Manager");

WakeListener::WakeListener(QDBusConnection bus, QObject* parent) : QObject(parent)
{
    if (bus.isConnected())
        bus.connect(service, path, interface, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void WakeListener::prepareForSleep(bool sleeping)
{
    // The call with true, before the sleep, is dropped.
    if (!sleeping)
        Q_EMIT woke();
}

} // namespace tavrin
