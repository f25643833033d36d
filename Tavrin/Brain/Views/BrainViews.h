#pragma once

namespace tavrin {

class MainRegistry;

// The brain: its slice and its page as the Brain tool with the route "brain".
void registerBrainViews(MainRegistry& registry);

} // namespace tavrin
