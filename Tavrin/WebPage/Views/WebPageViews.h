#pragma once

// The in-app web page as the main window's web tool page: built from the store's web address
// and heading; without an address the page stays empty.

namespace tavrin {

class MainRegistry;

void registerWebPageViews(MainRegistry& registry);

} // namespace tavrin
