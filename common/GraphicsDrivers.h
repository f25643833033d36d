#pragma once

// Under AddressSanitizer and ThreadSanitizer, the libraries a process loaded by the time its
// application object exists (the GL vendor library and driver among them) stay loaded until it
// ends. Mesa's software driver is unloaded as the display closes, before the sanitizers' last look:
// what the driver's own globals still point to (a buffer of the web engine's GL context) is then
// no longer reachable and LeakSanitizer reports it as a leak in an unknown module, and
// ThreadSanitizer ends the process (status 66) when a library its suppressions name goes away.
// Does nothing in other builds.

namespace tavrin::graphicsDrivers {

// Call once the application object exists (the web engine makes its GL context then).
void keepLoadedUnderSanitizers();

} // namespace tavrin::graphicsDrivers
