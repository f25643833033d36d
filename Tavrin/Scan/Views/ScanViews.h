#pragma once

namespace tavrin {

class MainRegistry;

// The scan page (tool "scan"): how the store's running scan stands, with the end of the log.
void registerScanViews(MainRegistry& registry);

} // namespace tavrin
