/*
 * Turns each stop request into one command-line run and reduces the outcome to a bool. The public
 * calls only build arguments; a shared helper finds the tool, runs it and answers false alike for
 * a missing tool, a launch error or an unsuccessful run, so callers cannot tell these apart.
 */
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

bool stop(const std::vector<Container>& containers)
{
    // With no ids there is nothing to name on the command line, so no process is started.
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
