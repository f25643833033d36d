#pragma once

// Calls to the control interface of a python-dbusmock stand-in on the session bus. A plain
// message rather than a QDBusInterface, whose introspection cache Qt never frees.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>

namespace tavrin::test {

inline QDBusMessage callDbusMock(const QString& service, const QString& path, const QString& method,
                                 const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                       method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

} // namespace tavrin::test
