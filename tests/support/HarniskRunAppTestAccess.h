#pragma once

// What the run-time kit's tests need of it and the program never does.

#include "HarniskRunApp/HarniskRunApp.h"

namespace tavrin::runapp {

struct HarniskRunAppTestAccess final {
    // Forgets the configured kit, so that one test process can configure another. The crash
    // handlers stay installed.
    static void reset() { HarniskRunApp::sharedSlot().reset(); }
};

} // namespace tavrin::runapp
