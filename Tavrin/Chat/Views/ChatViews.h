#pragma once

namespace tavrin {

class MainRegistry;

// The assistant chat: its model as a slice and its bridge action.
void registerChatViews(MainRegistry& registry);

} // namespace tavrin
