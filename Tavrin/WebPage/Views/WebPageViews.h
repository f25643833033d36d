#pragma once

// The in-app web page as the main window's web tool page: built from the address and heading of
// its slice (WebPageStore), which the window reads through its web page port; without an address
// the page stays empty.

namespace tavrin {

class MainRegistry;

void registerWebPageViews(MainRegistry& registry);

} // namespace tavrin
