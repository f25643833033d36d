#include "Tavrin/Display/Views/Keypad/KeypadViews.h"

#include "Tavrin/Display/Keypad/N3Service.h"
#include "Tavrin/Display/Keypad/N3SteeringRows.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "Tavrin/Display/Trmnl/TrmnlService.h"
#include "Tavrin/Display/Views/Keypad/N3SettingsPane.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/ReadModel/DisplayTodoReading.h"
#include "Tavrin/ReadModel/FocusReading.h"
#include "Tavrin/ReadModel/HomeVolumeReading.h"
#include "Tavrin/ReadModel/OpenGoalsReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SessionLimitsReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// The highest used share of the tool's stored limit windows; none without a reading.
std::optional<double> worstPercent(const SessionLimitsReading* usage, const QString& tool)
{
    const std::optional<ClaudeUsage::Limits> limits = usage ? usage->storedLimits(tool) : std::nullopt;
    const std::optional<ClaudeUsage::Reading> worst = limits ? limits->worst() : std::nullopt;
    return worst ? std::optional(worst->percent) : std::nullopt;
}

std::vector<N3Facts::Entry> entriesOf(const auto& records)
{
    std::vector<N3Facts::Entry> entries;
    for (const auto& record : records)
        entries.push_back({record.text, record.id});
    return entries;
}

// What the keys show, from the parts the display reads too: the agents' sessions and limits,
// the open to-dos and goals, the worst volume, the steering rows' focus projects and open
// decisions.
N3Facts factsOf(const WibbeltStore& store)
{
    const auto* usage = ProjectReadModel::find<SessionLimitsReading>(store);
    const auto* todos = ProjectReadModel::find<DisplayTodoReading>(store);
    const auto* goals = ProjectReadModel::find<OpenGoalsReading>(store);
    const auto* volumes = ProjectReadModel::find<HomeVolumeReading>(store);
    const auto* focus = ProjectReadModel::find<FocusReading>(store);
    N3Facts facts;
    if (usage)
        facts.sessions = usage->sessions();
    facts.claudePercent = worstPercent(usage, QStringLiteral("Claude"));
    facts.codexPercent = worstPercent(usage, QStringLiteral("Codex"));
    if (todos) {
        facts.openTodos = entriesOf(todos->openTodos());
        facts.dueTodos = int(todos->dueTodos(store.now()).size());
    }
    if (goals)
        facts.openGoals = entriesOf(goals->openGoals());
    const DisplayStorage storage = volumes ? volumes->storage() : DisplayStorage();
    facts.hasDiskReport = storage.measured;
    facts.worstVolume = storage.worst;
    const std::vector<SteeringItem>& rows = steeringItems(store);
    const QDateTime now = steeringNow(store);
    // The display's focus rule with the display's inputs: the focus tile shows what the display does.
    facts.focus = n3SteeringRows::focus(
        focus ? focus->focusRows(now) : std::vector<SteeringItem>(), TrmnlPreferences::load().automaticFocusOn(),
        focus ? focus->inProgressRows(now) : std::vector<SteeringItem>(), sessionFolders(store));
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
    watchSteering(store, &service, [&service] { service.render(); });
    registry.settingsPanes().add(keypadSettingsSection(), [&service] { return new N3SettingsPane(service); });
    registry.steps().addLaunch([&service](NotificationCenter&) -> std::shared_ptr<void> {
        service.start();
        return nullptr;
    });
}

} // namespace tavrin
