#pragma once

// python-dbusmock's notification service on the test's private session bus
// (PrivateSessionBus::start() first), and the Notify calls it received.

#include "tests/Tavrin/Platform/DbusMock.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <vector>

namespace tavrin::test {

class NotificationServiceStandIn final {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    // `capabilities`: what GetCapabilities answers; empty for the stand-in's own list (with markup).
    explicit NotificationServiceStandIn(const QString& capabilities = {})
    {
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                              QStringLiteral("notification_daemon")};
        if (!capabilities.isEmpty())
            arguments << QStringLiteral("--parameters")
                      << QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities);
        // Debian's interpreter, where python3-dbusmock is installed.
        m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    }
    ~NotificationServiceStandIn()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    Q_DISABLE_COPY_MOVE(NotificationServiceStandIn)

    bool ready() const { return m_process.state() == QProcess::Running && PrivateSessionBus::hasOwner(service); }

    // A call to the stand-in's own control interface.
    static QDBusMessage control(const QString& method, const QVariantList& arguments)
    {
        return callDbusMock(service, path, method, arguments);
    }

    // The arguments of every Notify call received since the last clearCalls(), in order.
    static std::vector<QVariantList> notifyCalls()
    {
        std::vector<QVariantList> calls;
        const QDBusMessage reply = control(QStringLiteral("GetMethodCalls"), {QStringLiteral("Notify")});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QVariantList arguments;
            quint64 time = 0;
            list.beginStructure();
            list >> time >> arguments;
            list.endStructure();
            for (QVariant& argument : arguments)
                argument = unwrapped(argument);
            calls.push_back(arguments);
        }
        list.endArray();
        return calls;
    }

    static void clearCalls() { control(QStringLiteral("ClearCalls"), {}); }

private:
    // GetMethodCalls hands each argument back wrapped in a variant.
    static QVariant unwrapped(const QVariant& value)
    {
        if (value.canConvert<QDBusVariant>())
            return value.value<QDBusVariant>().variant();
        return value;
    }

    QProcess m_process;
};

} // namespace tavrin::test
