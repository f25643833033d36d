#pragma once

namespace tavrin {

class MainRegistry;

// The idea sending: its senders' slice, the tool page "mirevo", the project menu's way in
// and the automation bridge's actions and keys.
void registerIdeasViews(MainRegistry& registry);

} // namespace tavrin
