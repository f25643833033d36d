/*
 * Answers questions about a finished sweep and words its results for display. The lookups pick a
 * project's servers and containers out of the snapshot, and the remaining functions translate a
 * stop's outcome and a server's ports. A new stop outcome needs a decision in both isStopped() and
 * describe().
 */
#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace tavrin::Abraeumer {

std::vector<Server> Snapshot::serversIn(const QString& path) const
{
    std::vector<Server> found;
    // Paths are compared as plain strings, so a server recorded under "/work/app/web" is not found
    // for "/work/app". The result holds copies, which stay valid when the snapshot is replaced.
    std::copy_if(servers.begin(), servers.end(), std::back_inserter(found),
                 [&](const Server& s) { return s.projectPath == path; });
    return found;
}

std::vector<Container> Snapshot::containersIn(const QString& path) const
{
    std::vector<Container> found;
    std::copy_if(containers.begin(), containers.end(), std::back_inserter(found),
                 [&](const Container& c) { return c.projectPath == path; });
    return found;
}

bool isStopped(ServerStop outcome)
{
    // A process that had ended before the stop counts as well: what matters is that the server no
    // longer runs, not who ended it.
    return outcome == ServerStop::ended || outcome == ServerStop::killed || outcome == ServerStop::gone;
}

QString describe(ServerStop outcome)
{
    switch (outcome) {
    case ServerStop::ended:
        return QStringLiteral("stopped");
    case ServerStop::killed:
        return QStringLiteral("stopped: it did not end when asked and was killed");
    case ServerStop::gone:
        return QStringLiteral("had already ended");
    case ServerStop::moved:
        return QStringLiteral("left running: it no longer works in its project");
    case ServerStop::changed:
        return QStringLiteral("left running: its process now runs another command");
    case ServerStop::foreign:
        return QStringLiteral("left running: its process belongs to another user");
    case ServerStop::unchecked:
        return QStringLiteral("left running: its process could not be checked");
    // Leaves the switch for the text below it, which also answers a value outside the enumerators.
    case ServerStop::failed:
        break;
    }
    return QStringLiteral("could not be stopped");
}

QString portsLabel(const Server& server)
{
    QStringList parts;
    // Ports keep the order of the list and are neither sorted nor deduplicated.
    for (const int port : server.ports)
        parts.append(u':' + QString::number(port));
    return parts.join(u' ');
}

} // namespace tavrin::Abraeumer
