/*
 * Attaches the orchestrator's store slice to the registry, then registers its page, its section on
 * the session page and its bridge feature. The slice comes first because both factories hold on to
 * it.
 */
#include "Tavrin/Orchestrator/Views/OrchestratorViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Orchestrator/OrchestratorBridge.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Orchestrator/Views/OrchestratorPage.h"
#include "Tavrin/Orchestrator/Views/SessionSendSection.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerOrchestratorViews(MainRegistry& registry, UsageStore& usage)
{
    WibbeltStore& store = registry.store();
    OrchestratorStore& orchestrator = registry.attachSlice<OrchestratorStore>(usage);
    // The factory captures references and can run after this function has returned, so the store
    // and the slice must outlive it.
    registry.pages().add(RouteKind::Orchestrator, [&store, &orchestrator](const QString&) -> QWidget* {
        return new OrchestratorPage(store, orchestrator);
    });
    registry.sections().add(CompositePage::Session, {0, [&orchestrator](const QString&) -> QWidget* {
                                                         return new SessionSendSection(&orchestrator);
                                                     }});
    registry.bridge().add(orchestratorBridge);
}

} // namespace tavrin
