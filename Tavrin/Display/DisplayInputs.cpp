/*
 * Asks each reading found in the store for its share and gathers the answers in one value. A
 * reading that is not found leaves its fields at their defaults, so a caller can't tell missing
 * data from empty data there. Values are fetched here, except the pace, which stays a call back
 * into the usage reading.
 */
#include "Tavrin/Display/DisplayInputs.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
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

constexpr qint64 weekSeconds = 604800;

bool digestFresh(const MaintenanceConfig& maintenance, const QDateTime& now)
{
    // Text and stamp must both be present, and the stamp is tested before it is dereferenced. A
    // digest 604799 seconds old is still fresh, one 604800 seconds old is not.
    return maintenance.weeklyDigestText && maintenance.weeklyDigestAt
        && maintenance.weeklyDigestAt->secsTo(now) < weekSeconds;
}

} // namespace

DisplayInputs DisplayInputs::read(const WibbeltStore& store, const TrmnlPreferences& prefs, const QDateTime& now)
{
    const WibbeltConfig& config = store.state().config;
    DisplayInputs inputs;
    inputs.steeringItems = tavrin::steeringItems(store);
    if (const auto* focus = ProjectReadModel::find<FocusReading>(store)) {
        inputs.pinned = focus->focusRows(now);
        inputs.inProgress = focus->inProgressRows(now);
    }
    inputs.activePaths = sessionFolders(store);
    // Looked up once and kept, because the limits and the pace further down need it as well.
    const auto* usage = ProjectReadModel::find<SessionLimitsReading>(store);
    if (usage)
        for (const DisplaySession& session : usage->sessions())
            if (session.waiting)
                inputs.waitingSessions << session.name;
    if (const auto* todos = ProjectReadModel::find<DisplayTodoReading>(store)) {
        inputs.dueTodos = todos->dueTodos(now);
        inputs.openTodos = todos->openTodos();
    }
    if (const auto* goals = ProjectReadModel::find<OpenGoalsReading>(store))
        inputs.openGoals = goals->openGoals();
    inputs.watchedFoldersEmpty = config.watchedFolders.empty();
    inputs.maintenanceEnabled = config.maintenance.enabled;
    inputs.quarterlyAlerts = config.maintenance.quarterlyAlerts.size();
    inputs.weeklyDigestFresh = digestFresh(config.maintenance, now);
    // Without this reading pace stays an empty std::function, and calling that throws
    // std::bad_function_call, so test it first.
    if (usage) {
        inputs.storedClaudeLimits = usage->storedLimits(QStringLiteral("Claude"));
        inputs.storedCodexLimits = usage->storedLimits(QStringLiteral("Codex"));
        // Asked while the inputs are turned into fields, in the same pass on this thread.
        inputs.pace = [usage](const QString& tool, const ClaudeUsage::Limits& limits, const QDateTime& at) {
            // The closure holds a bare pointer to the reading: a copy of the inputs that outlives
            // the reading must not call pace.
            return usage->pace(tool, limits, at);
        };
    }
    const auto* volumes = ProjectReadModel::find<HomeVolumeReading>(store);
    // homeVolume() is the last step, run only when all three conditions hold; otherwise the field
    // stays unset.
    if (config.diskWatchEnabled && !prefs.hidden.contains(TrmnlBlock::mac) && volumes)
        inputs.homeVolume = volumes->homeVolume();
    return inputs;
}

} // namespace tavrin
