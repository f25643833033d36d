/*
 * Puts the search provider, the runner and the intents on the session bus, each at its own path
 * below the reopen path and under the application's bundle identifier as bus name. The constructor
 * wires the parts to the shared index and the hooks, the export makes them reachable, and the
 * destructor takes them back.
 */
#include "Tavrin/MenuBar/DesktopServices.h"

#include "Tavrin/MenuBar/MenuBarDesktopLog.h"
#include "Tavrin/Platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace tavrin {

QString DesktopServices::serviceName()
{
    return SingleInstance::bundleIdentifier();
}

QString DesktopServices::searchProviderPath()
{
    return SingleInstance::reopenPath() + QStringLiteral("/SearchProvider");
}

QString DesktopServices::runnerPath()
{
    return SingleInstance::reopenPath() + QStringLiteral("/KRunner");
}

QString DesktopServices::intentsPath()
{
    return SingleInstance::reopenPath() + QStringLiteral("/Intents");
}

DesktopServices::DesktopServices(Hooks hooks, QObject* parent)
    : QObject(parent),
      m_spotlight(m_index, hooks.catalog),
      m_provider(m_index, hooks.open, hooks.search),
      m_runner(m_index, hooks.open),
      m_intents(hooks.catalog, hooks.openDecisions)
{
}

DesktopServices::~DesktopServices()
{
    // Without a full export there is nothing to take back here. The name goes before the objects,
    // so no caller finds the name with its paths already empty.
    if (!m_exported)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(serviceName());
    for (const QString& path : {searchProviderPath(), runnerPath(), intentsPath()})
        bus.unregisterObject(path);
}

bool DesktopServices::exportOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A missing session bus is an expected case: it is logged as information and nothing is
    // registered.
    if (!bus.isConnected()) {
        qCInfo(lcMenuBarDesktop).noquote() << QStringLiteral("No session bus: projects are not offered to search");
        return false;
    }
    GnomeSearchProvider::registerTypes();
    KRunnerRunner::registerTypes();
    const auto exported = QDBusConnection::ExportAllSlots;
    // The chain stops at the first path that fails, and the name is then not requested. Objects
    // come before the name, so whoever sees the name appear finds all three in place.
    m_exported = bus.registerObject(searchProviderPath(), &m_provider, exported)
        && bus.registerObject(runnerPath(), &m_runner, exported)
        && bus.registerObject(intentsPath(), &m_intents, exported);
    if (m_exported && !bus.registerService(serviceName())) {
        qCWarning(lcMenuBarDesktop).noquote()
            << QStringLiteral("Bus name %1 not taken: %2").arg(serviceName(), bus.lastError().message());
        return false;
    }
    return m_exported;
}

} // namespace tavrin
