#include "Tavrin/Display/Views/KeypadViews.h"

#include "Tavrin/Display/N3Service.h"
#include "Tavrin/Display/N3SteeringRows.h"
#include "Tavrin/Display/TrmnlPreferences.h"
#include "Tavrin/Display/TrmnlService.h"
#include "Tavrin/Display/Views/N3SettingsPane.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// What the keys show: the agents' sessions and limits, the open to-dos and goals, the worst
// volume, the steering rows' focus projects and open decisions.
N3Facts factsOf(const WibbeltStore& store)
{
    N3Facts facts;
    AgentReadings agents = ProjectReadModel::agentReadings(store);
    facts.sessions = std::move(agents.claudeSessions);
    facts.claudePercent = agents.claudeWorstPercent;
    facts.codexPercent = agents.codexWorstPercent;
    PlanReadings plans = ProjectReadModel::planReadings(store);
    facts.openTodos = std::move(plans.openTodos);
    facts.dueTodos = plans.dueTodos;
    facts.openGoals = std::move(plans.openGoals);
    StorageReading storage = ProjectReadModel::storageReading(store);
    facts.hasDiskReport = storage.measured;
    facts.worstVolume = std::move(storage.worst);
    const std::vector<SteeringItem>& rows = ProjectReadModel::steeringItems(store);
    const QDateTime now = ProjectReadModel::steeringNow(store);
    // The display's focus rule with the display's inputs: the focus tile shows what the display does.
    const DisplayReading& display = ProjectReadModel::display(store);
    facts.focus = n3SteeringRows::focus(display.focusRows ? display.focusRows(now) : std::vector<SteeringItem>(),
                                        TrmnlPreferences::load().automaticFocusOn(),
                                        display.inProgressRows ? display.inProgressRows(now)
                                                               : std::vector<SteeringItem>(),
                                        ProjectReadModel::sessionFolders(store));
    facts.openDecisions = n3SteeringRows::openDecisions(rows, now);
    return facts;
}

} // namespace

SettingsSection keypadSettingsSection()
{
    return {QStringLiteral("N3"), 100, QStringLiteral("N3"), QStringLiteral("keyboard"),
            [](const WibbeltConfig&) { return QStringLiteral("Keys and connection"); }};
}

void registerKeypadViews(MainRegistry& registry, TrmnlService& display)
{
    WibbeltStore& store = registry.store();
    N3Service& service = registry.attachSlice<N3Service>();
    service.setFacts([&store]() -> std::optional<N3Facts> { return factsOf(store); });
    service.setOpener({[](MainList list, std::optional<QString> select) { MainWindow::show(list, std::move(select)); },
                       [](const QUuid& project) { MainWindow::showProject(project, ProjectTab::Overview); },
                       // Detached: the keypad does not wait; the display pane shows the push's course.
                       [&display] { display.send(); }});
    // The keys follow the portfolio as it changes, not only every ten seconds.
    ProjectReadModel::watchSteering(store, &service, [&service] { service.render(); });
    registry.addSettingsPane(keypadSettingsSection(), [&service] { return new N3SettingsPane(service); });
    registry.addLaunchStep([&service](NotificationCenter&) -> std::shared_ptr<void> {
        service.start();
        return nullptr;
    });
}

} // namespace tavrin
