#pragma once

// Evolution's data server on a private session bus: its source registry and its calendar
// factory, run on a HOME's XDG folders with the calendars the test writes there first; those of
// the test process itself (on PrivateSessionBus), or those of a program the test runs on a HOME
// of its own and a bus of its own. Both die with the test process and end when the object goes;
// the factory keeps every calendar's backend in its own process, so nothing else is left.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>

namespace tavrin::test {

class HelperServer;

class EvolutionService final {
public:
    // The test process's own folders, on PrivateSessionBus (started when it is not yet).
    EvolutionService();
    // A program's, on `home` (its XDG folders as RunningApp sets them) and the bus at `busAddress`.
    EvolutionService(const QString& home, const QByteArray& busAddress);
    ~EvolutionService();
    EvolutionService(const EvolutionService&) = delete;
    EvolutionService& operator=(const EvolutionService&) = delete;

    // A calendar "On This Computer": its source in <config>/evolution/sources/<uid>.source, its
    // events in <data>/evolution/calendar/<uid>/calendar.ics, where the local backend keeps them.
    void addLocalCalendar(const QString& uid, const QString& name, const QByteArray& ics, bool enabled = true);
    QString calendarFile(const QString& uid) const;
    // A local calendar on a file of the user's choice elsewhere (Evolution's "On This Computer"
    // with a file of its own): only the service knows where its events are.
    void addCalendarOnFile(const QString& uid, const QString& name, const QString& path, const QByteArray& ics);

    // Starts both daemons on the session bus and waits until they have taken their names, the
    // registry listing every calendar added before, the factory started after it; empty
    // when they did, otherwise why not.
    QString start();
    // Ends both and waits until their names are gone; empty when they went.
    QString stop();

private:
    bool namesBecome(bool present) const;
    static bool becomes(const std::function<bool()>& state);

    QString m_home;
    QString m_configHome;
    QString m_dataHome;
    QByteArray m_bus;
    QStringList m_uids;
    std::unique_ptr<HelperServer> m_registry;
    std::unique_ptr<HelperServer> m_factory;
};

} // namespace tavrin::test
