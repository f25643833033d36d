#include "Tavrin/Platform/SingleInstance.h"
#include "Tavrin/Platform/PlatformLog.h"

#include "Tavrin/Platform/ReopenListener.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrin::SingleInstance {

namespace {

// Never closed: the lock lasts until the process ends, also after a crash.
int lockDescriptor = -1;

} // namespace

QString bundleIdentifier()
{
    return locations::bundleIdentifier().value_or(locations::releaseBundleIdentifier());
}

QString lockFilePath()
{
    return locations::supportDir() + u'/' + bundleIdentifier() + QStringLiteral(".lock");
}

QString reopenInterface()
{
    return locations::releaseBundleIdentifier();
}

QString reopenMember()
{
    return QStringLiteral("reopen");
}

QString reopenPath()
{
    return QStringLiteral("/") + locations::releaseBundleIdentifier().replace(u'.', u'/');
}

LockOutcome tryLock()
{
    locations::ensureDir(locations::supportDir());
    const QByteArray path = lockFilePath().toLocal8Bit();
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return LockOutcome::runningWithoutLock;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        lockDescriptor = descriptor;
        return LockOutcome::holding;
    }
    const int error = errno;
    ::close(descriptor);
    // Only a lock someone else holds means another instance; a file system without locks
    // (or any other failure) must not keep the application from starting.
    return error == EWOULDBLOCK ? LockOutcome::heldByAnother : LockOutcome::runningWithoutLock;
}

void postReopen()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(reopenPath(), reopenInterface(), reopenMember());
    signal << bundleIdentifier();
    bus.send(signal);
    // The bus keeps the order of one connection's messages: once this answer is back, the
    // signal has left, and the process may end.
    bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

void enforce()
{
    if (tryLock() != LockOutcome::heldByAnother)
        return;
    qCInfo(lcPlatform).noquote() << QStringLiteral("Second instance (") + QCoreApplication::applicationFilePath()
            + QStringLiteral(") quit — Tavrin is already running");
    postReopen();
    WibbeltLogger::flush();
    std::exit(0);
}

bool listenForReopen(QObject* context, std::function<void()> onReopen)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto* listener = new ReopenListener(std::move(onReopen), context);
    // Only the signals whose first argument is this bundle identifier arrive.
    return bus.connect(QString(), reopenPath(), reopenInterface(), reopenMember(), {bundleIdentifier()},
                       QStringLiteral("s"), listener, SLOT(reopen(QString)));
}

} // namespace tavrin::SingleInstance
