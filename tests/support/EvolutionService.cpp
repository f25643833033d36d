#include "tests/support/EvolutionService.h"

#include "common/Locations.h"
#include "tests/support/HelperServer.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

namespace tavrin::test {

namespace {

const QString registryName = QStringLiteral("org.gnome.evolution.dataserver.Sources5");
const QString factoryName = QStringLiteral("org.gnome.evolution.dataserver.Calendar8");

// The daemons print nothing when they are up: a shell says so, then becomes the daemon.
std::unique_ptr<HelperServer> daemon(const QString& program, const QStringList& arguments)
{
    if (!QFileInfo(program).isExecutable())
        return nullptr;
    return std::make_unique<HelperServer>(
        QStringLiteral("sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("echo starting && exec \"$0\" \"$@\""), program} + arguments,
        10000);
}

// Whether both names are on the bus (or, with `present` false, both gone) within 30 s.
bool namesBecome(bool present)
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (PrivateSessionBus::hasOwner(registryName) == present && PrivateSessionBus::hasOwner(factoryName) == present)
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The service keeps its sources below XDG_CONFIG_HOME, its data below XDG_DATA_HOME.
QString evolutionFolder(const QString& ownFolder)
{
    return QFileInfo(ownFolder).path() + QStringLiteral("/evolution");
}

} // namespace

EvolutionService::EvolutionService() = default;

EvolutionService::~EvolutionService() = default;

void EvolutionService::addLocalCalendar(const QString& uid, const QString& name, const QByteArray& ics, bool enabled)
{
    const QString source = QStringLiteral("[Data Source]\nDisplayName=%1\nEnabled=%2\nParent=local-stub\n\n"
                                          "[Calendar]\nBackendName=local\nSelected=true\n")
                               .arg(name, enabled ? QStringLiteral("true") : QStringLiteral("false"));
    writeFile(evolutionFolder(locations::configDir()) + QStringLiteral("/sources/") + uid + QStringLiteral(".source"),
              source.toUtf8());
    writeFile(calendarFile(uid), ics);
}

QString EvolutionService::calendarFile(const QString& uid)
{
    return evolutionFolder(locations::supportDir()) + QStringLiteral("/calendar/") + uid
        + QStringLiteral("/calendar.ics");
}

QString EvolutionService::start()
{
    PrivateSessionBus::start();
    m_registry = daemon(QStringLiteral("/usr/libexec/evolution-source-registry"),
                        {QStringLiteral("--disable-migration")});
    // Kept running between the test's readings, with the backends in its own process.
    m_factory = daemon(QStringLiteral("/usr/libexec/evolution-calendar-factory"),
                       {QStringLiteral("--keep-running"), QStringLiteral("--backend-per-process=0")});
    if (!m_registry || !m_factory)
        return QStringLiteral("evolution-data-server is missing from /usr/libexec: run scripts/install-deps");
    if (!m_registry->error().isEmpty() || !m_factory->error().isEmpty())
        return m_registry->error() + m_factory->error();
    if (!namesBecome(true))
        return QStringLiteral("the source registry and the calendar factory did not come up on the test's bus");
    return {};
}

QString EvolutionService::stop()
{
    m_factory.reset();
    m_registry.reset();
    return namesBecome(false) ? QString() : QStringLiteral("the calendar service's names stayed on the bus");
}

} // namespace tavrin::test
