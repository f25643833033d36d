/*
 * Writes calendar sources and events as files, then runs Evolution's registry and calendar factory
 * over them on one session bus. The add methods note each uid, and start() brings up the registry,
 * waits until it lists those uids, and starts the factory after that. So calendars are added
 * before start(). Progress is read from the bus itself, by polling dbus-send, and start() and
 * stop() report failure as text, an empty string meaning success.
 */
#include "tests/support/EvolutionService.h"

#include "common/Locations.h"
#include "tests/support/HelperServer.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace tavrin::test {

namespace {

const QString registryName = QStringLiteral("org.gnome.evolution.dataserver.Sources5");
const QString factoryName = QStringLiteral("org.gnome.evolution.dataserver.Calendar8");

// The folder above one of Tavrin's own XDG folders: the XDG folder itself.
QString xdgHome(const QString& ownFolder)
{
    // A configuration folder /h/.config/x gives /h/.config, beside which Evolution keeps its own
    // folder.
    return QFileInfo(ownFolder).path();
}

QString localSource(const QString& name, bool enabled)
{
    // Both places are filled in one arg() call, so a name that itself holds "%2" stays as it is.
    return QStringLiteral("[Data Source]\nDisplayName=%1\nEnabled=%2\nParent=local-stub\n\n"
                          "[Calendar]\nBackendName=local\nSelected=true\n")
        .arg(name, enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

bool hasOwner(const QByteArray& bus, const QString& name)
{
    // A dbus-send that gives no reply counts as no owner, the same as a name nobody holds.
    const auto reply = runTool(QStringLiteral("dbus-send"),
                               {QStringLiteral("--bus=") + QString::fromUtf8(bus), QStringLiteral("--print-reply"),
                                QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name});
    return reply && reply->contains("boolean true");
}

// Whether the registry on `bus` exports a source of each of `uids`.
bool listsAll(const QByteArray& bus, const QStringList& uids)
{
    const auto reply = runTool(QStringLiteral("dbus-send"),
                               {QStringLiteral("--bus=") + QString::fromUtf8(bus), QStringLiteral("--print-reply"),
                                QStringLiteral("--dest=") + registryName,
                                QStringLiteral("/org/gnome/evolution/dataserver/SourceManager"),
                                QStringLiteral("org.freedesktop.DBus.ObjectManager.GetManagedObjects")});
    if (!reply)
        return false;
    const QString text = QString::fromUtf8(*reply);
    // The pattern spans the line break dbus-send prints between key and value. The closing quote
    // keeps "cal" from matching "cal-2", and escaping makes a dot in a uid match just a dot.
    // Without uids this is true as soon as the registry replies.
    return std::all_of(uids.begin(), uids.end(), [&text](const QString& uid) {
        return text.contains(QRegularExpression(QStringLiteral("string \"UID\"\\s+variant\\s+string \"")
                                                + QRegularExpression::escape(uid) + u'"'));
    });
}

} // namespace

// The folders are read once, here, so the test's environment has to be in place before the object
// is made. m_bus stays empty, which tells start() to use PrivateSessionBus.
EvolutionService::EvolutionService()
    : m_home(homeDir()), m_configHome(xdgHome(locations::configDir())), m_dataHome(xdgHome(locations::supportDir()))
{
}

EvolutionService::EvolutionService(const QString& home, const QByteArray& busAddress)
    : m_home(home),
      m_configHome(home + QStringLiteral("/.config")),
      m_dataHome(home + QStringLiteral("/.local/share")),
      m_bus(busAddress)
{
}

// Defined here, where HelperServer is a complete type, as the unique_ptr members need. Members go
// in reverse order of declaration, so the factory ends before the registry, as in stop().
EvolutionService::~EvolutionService() = default;

void EvolutionService::addLocalCalendar(const QString& uid, const QString& name, const QByteArray& ics, bool enabled)
{
    // start() waits for the registry to list this uid, for a disabled calendar too.
    m_uids << uid;
    writeFile(m_configHome + QStringLiteral("/evolution/sources/") + uid + QStringLiteral(".source"),
              localSource(name, enabled).toUtf8());
    writeFile(calendarFile(uid), ics);
}

void EvolutionService::addCalendarOnFile(const QString& uid, const QString& name, const QString& path,
                                         const QByteArray& ics)
{
    m_uids << uid;
    const QString source = localSource(name, true) + QStringLiteral("\n[Local Backend]\nCustomFile=")
        + QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u'\n';
    writeFile(m_configHome + QStringLiteral("/evolution/sources/") + uid + QStringLiteral(".source"), source.toUtf8());
    writeFile(path, ics);
}

QString EvolutionService::calendarFile(const QString& uid) const
{
    return m_dataHome + QStringLiteral("/evolution/calendar/") + uid + QStringLiteral("/calendar.ics");
}

QString EvolutionService::start()
{
    // An address given to the constructor, or kept from an earlier start(), is used as it is.
    if (m_bus.isEmpty()) {
        PrivateSessionBus::start();
        m_bus = PrivateSessionBus::address();
    }
    const QString registry = QStringLiteral("/usr/libexec/evolution-source-registry");
    const QString factory = QStringLiteral("/usr/libexec/evolution-calendar-factory");
    if (!QFileInfo(registry).isExecutable() || !QFileInfo(factory).isExecutable())
        return QStringLiteral("evolution-data-server is missing from /usr/libexec: run scripts/install-deps");
    // The daemons print nothing when they are up: a shell says so, then becomes the daemon.
    const QStringList place{QStringLiteral("HOME=") + m_home,
                            QStringLiteral("XDG_CONFIG_HOME=") + m_configHome,
                            QStringLiteral("XDG_DATA_HOME=") + m_dataHome,
                            QStringLiteral("XDG_CACHE_HOME=") + m_home + QStringLiteral("/.cache"),
                            QStringLiteral("XDG_RUNTIME_DIR=") + m_home + QStringLiteral("/.runtime"),
                            QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + QString::fromUtf8(m_bus),
                            QStringLiteral("sh"),
                            QStringLiteral("-c"),
                            QStringLiteral("echo starting && exec \"$0\" \"$@\"")};
    // After `sh -c` and its script, the daemon's path becomes $0 and its options "$@". Because of
    // exec the daemon takes over the shell's process, so ending that process ends the daemon and
    // leaves no shell between.
    m_registry = std::make_unique<HelperServer>(
        QStringLiteral("env"), place + QStringList{registry, QStringLiteral("--disable-migration")}, 10000);
    // A return from here on leaves what has started running, until stop() or the destructor ends
    // it.
    if (!m_registry->error().isEmpty())
        return m_registry->error();
    // The factory looks a calendar up in the sources it has seen: one started before the registry
    // listed them all would refuse to open the calendars it has not seen yet.
    if (!becomes([this] { return hasOwner(m_bus, registryName) && listsAll(m_bus, m_uids); }))
        return QStringLiteral("the source registry did not list the test's calendars: ") + m_uids.join(u", ");
    // Kept running between the test's readings, with the backends in its own process.
    m_factory = std::make_unique<HelperServer>(
        QStringLiteral("env"),
        place + QStringList{factory, QStringLiteral("--keep-running"), QStringLiteral("--backend-per-process=0")},
        10000);
    if (!m_factory->error().isEmpty())
        return m_factory->error();
    // Both names are asked for again in the same round, so a registry that went away while the
    // factory started is noticed too.
    if (!namesBecome(true))
        return QStringLiteral("the source registry and the calendar factory did not come up on the test's bus");
    return {};
}

QString EvolutionService::stop()
{
    // The factory goes first, as it works from the registry's sources. Resetting an empty pointer
    // does nothing, so stop() also works after a start() that failed halfway.
    m_factory.reset();
    m_registry.reset();
    return namesBecome(false) ? QString() : QStringLiteral("the calendar service's names stayed on the bus");
}

// Whether both names are on the bus (or, with `present` false, both gone) within 30 s.
bool EvolutionService::namesBecome(bool present) const
{
    // With `present` false both names must be gone in one round; one that lingers keeps the wait
    // going.
    return becomes([&] { return hasOwner(m_bus, registryName) == present && hasOwner(m_bus, factoryName) == present; });
}

// Whether `state` holds within 30 s.
bool EvolutionService::becomes(const std::function<bool()>& state)
{
    // The deadline is checked between tries and does not cut one short, so a slow `state` can
    // carry the wait past 30 s.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (state())
            return true;
        // The pause keeps the loop from starting dbus-send processes without a break.
        QThread::msleep(100);
    }
    return false;
}

} // namespace tavrin::test
