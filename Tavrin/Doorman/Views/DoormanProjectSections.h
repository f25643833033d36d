#pragma once

// What the doorman adds to the project page: the look-alike older project, today's unsaved
// work and what still runs in the project's folder, each following the doorman's slice.

namespace tavrin {

class DoormanStore;
class MainRegistry;

namespace DoormanProjectSections {

void add(MainRegistry& registry, DoormanStore& doorman);

} // namespace DoormanProjectSections

} // namespace tavrin
