#pragma once

namespace tavrin {

class MainRegistry;

// Portfolio knowledge: its slice, the capability index and the project vectors made once the
// store has started, and the vectors kept up to date as the cache is read again.
void registerKnowledgeViews(MainRegistry& registry);

} // namespace tavrin
