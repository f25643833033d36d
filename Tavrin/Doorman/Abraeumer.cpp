#include "Tavrin/Doorman/Abraeumer.h"

#include "Tavrin/Doorman/SessionWatch.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <signal.h>
#include <thread>

namespace tavrin::Abraeumer {

namespace {

constexpr std::chrono::milliseconds exitPoll{100};
constexpr int exitPolls = 30;
constexpr std::chrono::seconds toolTimeout{60};

// A process that has ended but was not yet reaped by its parent counts as gone.
bool exists(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
}

bool stillInProject(const Server& server)
{
    const std::optional<QString> cwd = SessionWatch::workingDirectory(server.pid);
    // The kernel names the working folder without links; so must the project folder.
    const QString canonical = QFileInfo(server.projectPath).canonicalFilePath();
    const QString project = canonical.isEmpty() ? server.projectPath : canonical;
    return cwd && (*cwd == project || cwd->startsWith(project + u'/'));
}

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

bool stop(const Server& server)
{
    if (server.pid <= 0 || !exists(server.pid) || !stillInProject(server))
        return true;
    if (::kill(pid_t(server.pid), SIGTERM) != 0)
        return false;
    for (int poll = 0; poll < exitPolls; ++poll) {
        if (!exists(server.pid))
            return true;
        std::this_thread::sleep_for(exitPoll);
    }
    if (!stillInProject(server))
        return !exists(server.pid);
    return ::kill(pid_t(server.pid), SIGKILL) == 0;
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
