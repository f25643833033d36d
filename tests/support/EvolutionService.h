#pragma once

// Evolution's data server on the test's private session bus (PrivateSessionBus): its source
// registry and its calendar factory, run on the test's HOME and XDG folders with the calendars
// the test writes there first. Both die with the test process and end when the object goes;
// the factory keeps every calendar's backend in its own process, so nothing else is left.

#include <QByteArray>
#include <QString>

#include <memory>

namespace tavrin::test {

class HelperServer;

class EvolutionService final {
public:
    EvolutionService();
    ~EvolutionService();
    EvolutionService(const EvolutionService&) = delete;
    EvolutionService& operator=(const EvolutionService&) = delete;

    // A calendar "On This Computer": its source in <config>/evolution/sources/<uid>.source, its
    // events in <data>/evolution/calendar/<uid>/calendar.ics, where the local backend keeps them.
    static void addLocalCalendar(const QString& uid, const QString& name, const QByteArray& ics, bool enabled = true);
    static QString calendarFile(const QString& uid);

    // Starts both daemons on the session bus and waits until they have taken their names; empty
    // when they did, otherwise why not.
    QString start();
    // Ends both and waits until their names are gone; empty when they went.
    QString stop();

private:
    std::unique_ptr<HelperServer> m_registry;
    std::unique_ptr<HelperServer> m_factory;
};

} // namespace tavrin::test
