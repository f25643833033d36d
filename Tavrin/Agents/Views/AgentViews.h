#pragma once

// The running agent sessions in the main window: the Sessions list (on the doorman's badge,
// subtitle and checks) and the page of each session.

namespace tavrin {

class MainRegistry;

void registerAgentViews(MainRegistry& registry);

} // namespace tavrin
