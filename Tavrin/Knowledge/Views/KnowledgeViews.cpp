#include "Tavrin/Knowledge/Views/KnowledgeViews.h"

#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerKnowledgeViews(MainRegistry& registry)
{
    KnowledgeStore& knowledge = registry.attachSlice<KnowledgeStore>();
    registry.addStartStep([&knowledge] { knowledge.rebuildCapabilityIndex(); });
}

} // namespace tavrin
