#pragma once

// The running agent sessions in the main window: the Sessions list (on the doorman's badge,
// subtitle and checks) and the page of each session; the agents' usage: the Claude and Codex
// limit pages and the Claude token page.

#include "Tavrin/Agents/Views/PageClock.h"
#include "common/Dates.h"

namespace tavrin {

class MainRegistry;

// The usage pages draw their texts at `clock`'s time.
void registerAgentViews(MainRegistry& registry, PageClock clock = &dates::now);

} // namespace tavrin
