#pragma once

// The analyses in the main window: the Prompts list with its pages for prompts and Claude Code
// commands, and the Calibrate tool.

namespace tavrin {

class MainRegistry;

void registerAnalysesViews(MainRegistry& registry);

} // namespace tavrin
