#pragma once

// The agents' usage in the main window: the Sessions list (on the doorman's badge, subtitle and
// checks) and the page of each session; the Claude and Codex limit pages and the Claude token
// page; the machine's badge, which shows the limits; the limits and tokens read at each showing.

#include "Tavrin/Usage/Views/PageClock.h"

namespace tavrin {

class MainRegistry;

// The usage pages draw their texts at `clock`'s time; the program hands in the store's.
void registerUsageViews(MainRegistry& registry, PageClock clock);

} // namespace tavrin
