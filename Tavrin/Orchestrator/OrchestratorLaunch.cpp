/*
 * Prepares the orchestrator's folder and chooses how its session is opened. start() writes the
 * folder first and then returns the link or the outcome of startScript(), so the instructions are
 * in place before a session can read them.
 */
#include "Tavrin/Orchestrator/OrchestratorLaunch.h"

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Orchestrator/OrchestratorFileError.h"
#include "Tavrin/Orchestrator/OrchestratorLog.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "common/WibbeltLogger.h"

namespace tavrin::OrchestratorLaunch {

Started start(const QString& user)
{
    const QString folder = Orchestrator::folder();
    try {
        Orchestrator::prepare(user, folder);
    } catch (const OrchestratorFileError& error) {
        WibbeltLogger::write(lcOrchestrator(), QtWarningMsg,
                             QStringLiteral("Orchestrator: folder not prepared: ") + QString::fromUtf8(error.what()));
        return {};
    }
    // An unclaimed scheme would only raise the desktop's "no application" error.
    if (!ReEntryActions::schemeHandler(QStringLiteral("claude")))
        return {.script = startScript()};
    return {.link = Orchestrator::desktopLink(folder)};
}

// The script enters the orchestrator's folder but does not create it, so a caller other than
// start() must have the folder prepared first.
std::optional<QString> startScript()
{
    const std::optional<QString> claude = ClaudeCodeCLI::discover();
    if (!claude)
        return std::nullopt;
    const QString script = Orchestrator::startScriptPath();
    if (!Orchestrator::writeStartScript(script, Orchestrator::folder(), *claude))
        return std::nullopt;
    return script;
}

} // namespace tavrin::OrchestratorLaunch
