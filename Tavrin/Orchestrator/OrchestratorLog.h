#pragma once

// The logging category of the orchestrator: "tavrin.orchestrator: …" in the log.

#include <QLoggingCategory>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcOrchestrator)

} // namespace tavrin
