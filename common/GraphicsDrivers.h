#pragma once

// Under AddressSanitizer, the GL drivers a process loaded stay loaded until it ends. Mesa's
// software driver is unloaded as the display closes, before LeakSanitizer looks: what the
// driver's own globals still point to (a buffer of the web engine's GL context) is then no longer
// reachable and is reported as a leak, with one frame in an unknown module. Does nothing in
// other builds.

namespace tavrin::graphicsDrivers {

// Call once the application object exists (the web engine makes its GL context then).
void keepLoadedUnderSanitizer();

} // namespace tavrin::graphicsDrivers
