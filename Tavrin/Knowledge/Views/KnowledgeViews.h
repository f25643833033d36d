#pragma once

namespace tavrin {

class MainRegistry;

// Portfolio knowledge: its slice and the index built once the store has started.
void registerKnowledgeViews(MainRegistry& registry);

} // namespace tavrin
