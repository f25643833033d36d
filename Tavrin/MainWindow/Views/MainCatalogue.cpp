#include "Tavrin/MainWindow/Views/PageRegistry.h"

#include "Tavrin/Analyses/Views/CalibrationView.h"
#include "Tavrin/Analyses/Views/CommandPage.h"
#include "Tavrin/Analyses/Views/PromptPage.h"
#include "Tavrin/Analyses/Views/PromptsList.h"
#include "Tavrin/Lifecycle/Views/ResonancePage.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "Tavrin/Store/WibbeltStore.h"

// The one place where the main window learns its pages and lists. A feature adds its lines
// here as its views are built; what is not registered shows the window's empty state.

namespace tavrin {
namespace {

void registerSteering(PageRegistry& registry)
{
    const auto verdictList = [](WibbeltStore& store, MainList list) -> QWidget* {
        return new VerdictList(store.slice<SteeringStore>(), list);
    };
    for (MainList list : {MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden, MainList::Alle})
        registry.addList(list, verdictList);
}

void registerPrompts(PageRegistry& registry)
{
    registry.addList(MainList::Prompts,
                     [](WibbeltStore& store, MainList) -> QWidget* { return new PromptsList(store); });
    registry.addPage(RouteKind::Prompt,
                     [](WibbeltStore& store, const QString& name) -> QWidget* { return new PromptPage(store, name); });
    registry.addPage(RouteKind::Command,
                     [](WibbeltStore& store, const QString& name) -> QWidget* { return new CommandPage(store, name); });
}

// The tool pages, told apart by the route's parameter; a tool not built yet has no page.
void registerTools(PageRegistry& registry)
{
    registry.addPage(RouteKind::Tool, [](WibbeltStore& store, const QString& raw) -> QWidget* {
        const std::optional<MainTool> tool = mainTools::fromRawValue(raw);
        if (tool == MainTool::Calibrate)
            return new CalibrationView(store);
        if (tool == MainTool::Resonanz)
            return new ResonancePage(store, store.state().resonanzCluster);
        return nullptr;
    });
}

} // namespace

void registerMainWindowPages(PageRegistry& registry)
{
    registerSteering(registry);
    registerPrompts(registry);
    registerTools(registry);
}

} // namespace tavrin
