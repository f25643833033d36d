/*
 * Ties the knowledge slice into the main window: work at start, the portfolio tool with its page,
 * and hooks on the project cache. The lambdas hold the stores by reference, so both stores must
 * outlive the registry's steps and tools and the cache's hooks.
 */
#include "Tavrin/Knowledge/Views/KnowledgeViews.h"

#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/Knowledge/Views/KnowledgePage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerKnowledgeViews(MainRegistry& registry)
{
    KnowledgeStore& knowledge = registry.attachSlice<KnowledgeStore>();
    registry.steps().addStart([&knowledge] {
        knowledge.rebuildCapabilityIndex();
        knowledge.warmProjectEmbeddings();
    });
    WibbeltStore& store = registry.store();
    registry.tools().add(MainTool::Portfolio,
                         {.symbol = QStringLiteral("lightbulb"),
                          .tip = QStringLiteral("What your projects can do — across all of them"),
                          .toolsMenu = true,
                          .page = [&store, &knowledge]() -> QWidget* {
                              // The page is made without a parent, so the caller of this factory
                              // has to take it over.
                              return new KnowledgePage(store, knowledge, [&store](const QString& folder) {
                                  store.desktop().openEditor(folder);
                              });
                          }});
    store.cache().addFullRefreshHook([&knowledge] { knowledge.warmProjectEmbeddings(); });
    // The refreshed project is ignored: one project's refresh makes the same call as a full one.
    // Neither hook rebuilds the capability index.
    store.cache().addProjectRefreshHook([&knowledge](const QString&) { knowledge.warmProjectEmbeddings(); });
}

} // namespace tavrin
