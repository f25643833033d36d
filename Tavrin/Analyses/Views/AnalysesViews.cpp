#include "Tavrin/Analyses/Views/AnalysesViews.h"

#include "Tavrin/Analyses/AnalysisActions.h"
#include "Tavrin/Analyses/PromptActions.h"
#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/Views/CalibrationView.h"
#include "Tavrin/Analyses/Views/CommandPage.h"
#include "Tavrin/Analyses/Views/PromptPage.h"
#include "Tavrin/Analyses/Views/PromptsList.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerAnalysesViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();

    MainListEntry prompts{.section = SidebarSection::Tools};
    prompts.widget = [&store]() -> QWidget* { return new PromptsList(store); };
    prompts.headerActions = [&store] {
        return std::vector{HeaderAction::selecting(store, QStringLiteral("New Prompt"),
                                                   PromptLibraryStore::routeOf(QStringLiteral("+")))};
    };
    // The library's prompts and then the commands Claude Code already had, one row each.
    prompts.rowCount = [&store](const QDateTime&) {
        const PromptLibraryStore* library = store.findSlice<PromptLibraryStore>();
        return library ? library->prompts().size() + library->claudeCommands().size() : qsizetype(-1);
    };
    registry.addList(MainList::Prompts, std::move(prompts));

    registry.addPage(RouteKind::Prompt,
                     [&store](const QString& name) -> QWidget* { return new PromptPage(store, name); });
    registry.addPage(RouteKind::Command,
                     [&store](const QString& name) -> QWidget* { return new CommandPage(store, name); });

    registry.addTool(MainTool::Calibrate,
                     {.symbol = QStringLiteral("scalemass"),
                      .tip = QStringLiteral("Compare pairs: Tavrin learns your standard"),
                      .toolsMenu = true,
                      .page = [&store]() -> QWidget* { return new CalibrationView(store); }});

    registry.addBridge(promptActions);
    registry.addBridge(analysisActions);
}

} // namespace tavrin
