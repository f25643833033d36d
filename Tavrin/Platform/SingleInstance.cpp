#include "Tavrin/Platform/SingleInstance.h"
#include "Tavrin/Platform/PlatformLog.h"

#include "Tavrin/Platform/ReopenListener.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tavrin::SingleInstance {

namespace {

// Closed as the quit begins (release()); until then, also after a crash, the lock lasts until
// the process ends.
int lockDescriptor = -1;
// Never closed: the instance's life, which a launch after its quit waits for (only the last
// taken is named here; a process locks once, tests lock several identifiers).
int lifeDescriptor = -1;

constexpr auto quittingPoll = std::chrono::milliseconds(50);

// Empty, and readable by all as the lock's format has it: it holds nothing, and its folder is
// the user's alone.
int openLockFile(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

// Takes the life lock, waiting up to `wait` for a quitting instance that holds it to end. A
// lock that cannot be had for another reason, or a wait that runs out, does not keep this
// instance from running.
void holdLife(std::chrono::milliseconds wait)
{
    const int descriptor = openLockFile(lifeLockFilePath());
    if (descriptor < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            lifeDescriptor = descriptor;
            return;
        }
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(quittingPoll);
    }
    qCWarning(lcPlatform).noquote() << QStringLiteral("An earlier Tavrin is still quitting; this one starts beside it");
    ::close(descriptor);
}

} // namespace

QString bundleIdentifier()
{
    return locations::bundleIdentifier().value_or(locations::releaseBundleIdentifier());
}

QString lockFilePath()
{
    return locations::supportDir() + u'/' + bundleIdentifier() + QStringLiteral(".lock");
}

QString lifeLockFilePath()
{
    return locations::supportDir() + u'/' + bundleIdentifier() + QStringLiteral(".running");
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

LockOutcome tryLock(std::chrono::milliseconds quittingWait)
{
    locations::ensureDir(locations::supportDir());
    const int descriptor = openLockFile(lockFilePath());
    if (descriptor < 0)
        return LockOutcome::runningWithoutLock;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        lockDescriptor = descriptor;
        holdLife(quittingWait);
        return LockOutcome::holding;
    }
    const int error = errno;
    ::close(descriptor);
    // Only a lock someone else holds means another instance; a file system without locks
    // (or any other failure) must not keep the application from starting.
    return error == EWOULDBLOCK ? LockOutcome::heldByAnother : LockOutcome::runningWithoutLock;
}

void release()
{
    if (lockDescriptor < 0)
        return;
    ::close(lockDescriptor);
    lockDescriptor = -1;
    qCInfo(lcPlatform).noquote() << QStringLiteral("Quitting: a new start of Tavrin runs once this one has ended");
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
