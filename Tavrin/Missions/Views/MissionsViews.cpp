/*
 * Connects missions to the main window through callbacks that outlast the registering call. The
 * tab factory and the route hold the same store and runner by reference, so both objects must live
 * as long as the registry may invoke them.
 */
#include "Tavrin/Missions/Views/MissionsViews.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Missions/MissionBridge.h"
#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Missions/Views/MissionView.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// The route "mission": the named project's mission tab, else the tab of the project whose
// mission the runner holds or would take.
NavigationResult openMission(WibbeltStore& store, MissionRunner& runner, const QMap<QString, QString>& parameters)
{
    const std::optional<QString> name = ActionParameters::text(parameters, QStringLiteral("project"));
    // The name is kept just for the reply; the lookup of the project decides which way the route
    // goes.
    if (const auto project = ActionParameters::projectId(store, parameters)) {
        MainWindow::showProject(*project, ProjectTab::Mission);
        return {true, QStringLiteral("opened mission monitor: ") + name.value_or(QString())};
    }
    // Also reached when a name was given but yielded no project. The runner may settle on a
    // project during this call, so projectId is read afterwards; if it is still empty, the route
    // opens nothing and reports failure.
    runner.prepareForWindow(std::nullopt);
    if (const std::optional<QUuid> project = runner.projectId()) {
        MainWindow::showProject(*project, ProjectTab::Mission);
        return {true, QStringLiteral("opened mission monitor")};
    }
    return {false, QStringLiteral("no active mission")};
}

} // namespace

void registerMissionsViews(MainRegistry& registry, MissionView::AnalyzeAgain analyzeAgain)
{
    WibbeltStore& store = registry.store();
    MissionRunner& runner = registry.attachSlice<MissionRunner>();
    registry.pages().addProjectTab(
        ProjectTab::Mission, [&store, &runner, analyzeAgain = std::move(analyzeAgain)](QUuid project) -> QWidget* {
            return new MissionView(store, runner, project, analyzeAgain);
        });
    registry.bridge().add(missionBridge);
    registry.bridge().addNavigation(
        QStringLiteral("mission"),
        [&store, &runner](const QMap<QString, QString>& parameters) { return openMission(store, runner, parameters); });
}

} // namespace tavrin
