#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Orchestrator/Views/OrchestratorPage.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerOrchestratorViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.addPage(RouteKind::Orchestrator, [&store](const QString&) -> QWidget* {
        return new OrchestratorPage(store, store.slice<OrchestratorStore>());
    });
}

} // namespace tavrin
