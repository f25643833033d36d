/*
 * Defines the logging category under which the orchestrator's warnings are written.
 */
#include "Tavrin/Orchestrator/OrchestratorLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcOrchestrator, "tavrin.orchestrator")

} // namespace tavrin
