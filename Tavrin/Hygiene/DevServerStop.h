#pragma once

// The stop of one dev server the sweep found, by the load page's route (ProcessStop): its
// process is signalled only while it is still the process the sweep found (its start and command
// line), the user's own, and working in its project folder. Blocks up to about 3 s.

#include "Tavrin/Hygiene/ProcessStop.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"

namespace tavrin::Abraeumer {

// Whether the working folder `folder` (as the kernel names it, links resolved) lies in `project`.
bool worksIn(const QString& folder, const QString& project);
// Why `server` may not be signalled now; none when it may.
std::optional<ServerStop> refusal(const Server& server);

ServerStop stopServer(const Server& server, ProcessStop::Timing timing = {});

} // namespace tavrin::Abraeumer
