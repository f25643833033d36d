#pragma once

namespace tavrin {

class MainRegistry;

// The callouts' lists, pages and routes in the main window.
void registerCalloutViews(MainRegistry& registry);

} // namespace tavrin
