#pragma once

// The one place where the application assembles the main window from its features.

namespace tavrin {

class MainRegistry;

// Each feature registers its lists, pages, tools, badges, header actions, toolbar entries and
// refresh steps, one line per feature.
void registerMainFeatures(MainRegistry& registry);

} // namespace tavrin
