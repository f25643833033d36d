#pragma once

// What one run of a mission knows of its agents: the programs found at its start, the
// settings it started with, the agent now in use, the project context every bootstrap carries
// and the Claude Code session the next turn continues. Kept by the run loop; nothing is stored.

#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/Missions/MissionBackend.h"

#include <QString>

#include <optional>

namespace tavrin {

struct MissionAgentState {
    std::optional<QString> claudePath;
    std::optional<QString> codexPath;
    QString providerAtStart;
    bool switchingAllowedAtStart = false;
    bool subscriptionOnly = false;
    MissionBackend backend;
    ProjectContext context;
    std::optional<QString> sessionId;
};

} // namespace tavrin
