#include "Tavrin/Doorman/Abraeumer.h"

#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <chrono>

namespace tavrin::Abraeumer {

namespace {

constexpr std::chrono::seconds toolTimeout{60};

bool runTool(const QString& name, const QStringList& arguments)
{
    const std::optional<QString> tool = ToolLocator::find(name);
    if (!tool)
        return false;
    try {
        return ProcessRunner::run({.program = *tool, .arguments = arguments, .timeout = toolTimeout, .gated = true})
            .succeeded();
    } catch (const LaunchError&) {
        return false;
    }
}

} // namespace

std::vector<Server> Snapshot::serversIn(const QString& path) const
{
    std::vector<Server> found;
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
    case ServerStop::failed:
        break;
    }
    return QStringLiteral("could not be stopped");
}

bool stop(const std::vector<Container>& containers)
{
    if (containers.empty())
        return false;
    // "--" keeps an id from ever reading as an option.
    QStringList arguments{QStringLiteral("stop"), QStringLiteral("--")};
    for (const Container& container : containers)
        arguments.append(container.id);
    return runTool(QStringLiteral("docker"), arguments);
}

bool shutdown(const Simulator& simulator)
{
    return runTool(QStringLiteral("xcrun"), {QStringLiteral("simctl"), QStringLiteral("shutdown"), simulator.udid});
}

} // namespace tavrin::Abraeumer
