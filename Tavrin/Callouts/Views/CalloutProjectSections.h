#pragma once

// What the callouts add to the project page: the "In the Vault" fold, shown while the vault has
// a note of the project, and the "Callouts" fold, shown while the project has open callouts or
// a vocabulary. A store without the callouts slice shows neither.

namespace tavrin {

class MainRegistry;

namespace CalloutProjectSections {

void add(MainRegistry& registry);

} // namespace CalloutProjectSections

} // namespace tavrin
