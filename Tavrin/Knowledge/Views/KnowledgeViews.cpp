#include "Tavrin/Knowledge/Views/KnowledgeViews.h"

#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerKnowledgeViews(MainRegistry& registry)
{
    KnowledgeStore& knowledge = registry.attachSlice<KnowledgeStore>();
    registry.addStartStep([&knowledge] {
        knowledge.rebuildCapabilityIndex();
        knowledge.warmProjectEmbeddings();
    });
    WibbeltStore& store = registry.store();
    store.addFullRefreshHook([&knowledge] { knowledge.warmProjectEmbeddings(); });
    store.addProjectRefreshHook([&knowledge] { knowledge.warmProjectEmbeddings(); });
}

} // namespace tavrin
