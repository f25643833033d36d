#pragma once

namespace tavrin {

class MainRegistry;

// The assistant chat: its model as a slice, its page as the Chat tool with the route "chat",
// and its bridge action.
void registerChatViews(MainRegistry& registry);

} // namespace tavrin
