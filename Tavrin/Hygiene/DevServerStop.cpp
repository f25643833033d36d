/*
 * Stops one server process after checking that it is still the one described. stopServer() hands
 * the pid to ProcessStop::stopChecked() with refusal() as the check, so the tests run as part of
 * the stop and not ahead of it; the reason for a refusal comes back through a captured variable.
 * How the process ended is then translated into a ServerStop.
 */
#include "Tavrin/Hygiene/DevServerStop.h"

#include "Tavrin/Hygiene/ProcessCommands.h"
#include "Tavrin/Hygiene/ProcessIdentity.h"

#include <QFileInfo>

#include <unistd.h>

namespace tavrin::Abraeumer {

bool worksIn(const QString& folder, const QString& project)
{
    const QString canonical = QFileInfo(project).canonicalFilePath();
    const QString resolved = canonical.isEmpty() ? project : canonical;
    // The added slash keeps "/p/app2" out of "/p/app"; an empty project would otherwise match
    // every absolute path.
    return !resolved.isEmpty() && (folder == resolved || folder.startsWith(resolved + u'/'));
}

std::optional<ServerStop> refusal(const Server& server)
{
    // Pids below 2 are not ordinary processes: kill() takes 0 and negative ids as groups, and 1 is
    // init.
    if (server.pid < 2 || server.pid == ::getpid() || server.started == 0 || server.command.isEmpty())
        return ServerStop::unchecked;
    const std::optional<LoadWatch::ProcessIdentity> now = LoadWatch::ProcessIdentity::read(server.pid);
    // Another start is another process under the same id: the server itself has ended.
    if (!now || now->started != server.started)
        return ServerStop::gone;
    if (now->command != server.command)
        return ServerStop::changed;
    const std::optional<uid_t> owner = ProcessStop::ownerOf(server.pid);
    if (!owner)
        return ServerStop::unchecked;
    if (*owner != ::getuid())
        return ServerStop::foreign;
    const std::optional<QString> folder = LoadWatch::workingDirectory(server.pid);
    if (!folder || !worksIn(*folder, server.projectPath))
        return ServerStop::moved;
    return std::nullopt;
}

ServerStop stopServer(const Server& server, ProcessStop::Timing timing)
{
    std::optional<ServerStop> refused;
    const ProcessStop::Check check = [&](const QList<qint64>& pids) {
        // Keeps the reason for the switch below, since the check itself can only return the pids
        // it lets through.
        refused = pids.contains(server.pid) ? refusal(server) : std::optional(ServerStop::unchecked);
        return refused ? QSet<qint64>{} : QSet<qint64>{server.pid};
    };
    if (server.pid < 2)
        return ServerStop::unchecked;
    const QHash<qint64, ProcessStop::Ending> endings = ProcessStop::stopChecked({server.pid}, check, {}, timing);
    // A pid without an entry counts as still running, which ends as failed.
    switch (endings.value(server.pid, ProcessStop::Ending::running)) {
    case ProcessStop::Ending::gone:
        return ServerStop::gone;
    case ProcessStop::Ending::refused:
    case ProcessStop::Ending::spared:
        return refused.value_or(ServerStop::unchecked);
    case ProcessStop::Ending::onTerm:
        return ServerStop::ended;
    case ProcessStop::Ending::onKill:
        return ServerStop::killed;
    case ProcessStop::Ending::running:
        break;
    }
    return ServerStop::failed;
}

} // namespace tavrin::Abraeumer
