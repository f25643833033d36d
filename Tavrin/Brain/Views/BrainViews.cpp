/*
 * Plugs the brain into the main window: the store is attached first, then a tool entry whose page
 * is built from that store on demand, and a navigation route that shows the same tool.
 */
#include "Tavrin/Brain/Views/BrainViews.h"

#include "Tavrin/Brain/BrainStore.h"
#include "Tavrin/Brain/Views/BrainPage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"

namespace tavrin {

void registerBrainViews(MainRegistry& registry)
{
    // The page factory below keeps this reference, so the store has to outlive every call of it.
    BrainStore& brain = registry.attachSlice<BrainStore>();
    registry.tools().add(MainTool::Brain,
                         {.symbol = QStringLiteral("point.3.connected.trianglepath.dotted"),
                          .tip = QStringLiteral("Projects, ideas, themes and technology as a map and a list"),
                          .sidebarRow = true,
                          .toolsMenu = true,
                          .page = [&brain]() -> QWidget* {
                              // Created without a parent: the factory's caller has to give the
                              // page an owner.
                              auto* page = new BrainPage(brain);
                              // With the page as context object the connection ends when the page
                              // is destroyed.
                              QObject::connect(page, &BrainPage::openProject, page, [](const QUuid& project) {
                                  MainWindow::showProject(project, ProjectTab::Overview);
                              });
                              return page;
                          }});
    registry.bridge().addNavigation(QStringLiteral("brain"), [](const auto&) {
        MainWindow::showTool(MainTool::Brain);
        return NavigationResult{true, QStringLiteral("opened brain")};
    });
}

} // namespace tavrin
