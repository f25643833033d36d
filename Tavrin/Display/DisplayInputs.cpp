#include "Tavrin/Display/DisplayInputs.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "Tavrin/ReadModel/DisplayReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

constexpr qint64 weekSeconds = 604800;

bool digestFresh(const MaintenanceConfig& maintenance, const QDateTime& now)
{
    return maintenance.weeklyDigestText && maintenance.weeklyDigestAt
        && maintenance.weeklyDigestAt->secsTo(now) < weekSeconds;
}

} // namespace

DisplayInputs DisplayInputs::read(const WibbeltStore& store, const TrmnlPreferences& prefs, const QDateTime& now)
{
    const DisplayReading& reading = displayReading(store);
    const WibbeltConfig& config = store.state().config;
    DisplayInputs inputs;
    inputs.steeringItems = tavrin::steeringItems(store);
    if (reading.focusRows)
        inputs.pinned = reading.focusRows(now);
    if (reading.inProgressRows)
        inputs.inProgress = reading.inProgressRows(now);
    inputs.activePaths = sessionFolders(store);
    if (reading.sessions)
        for (const DisplaySession& session : reading.sessions())
            if (session.waiting)
                inputs.waitingSessions << session.name;
    if (reading.dueTodos)
        inputs.dueTodos = reading.dueTodos(now);
    if (reading.openTodos)
        inputs.openTodos = reading.openTodos();
    if (reading.openGoals)
        inputs.openGoals = reading.openGoals();
    inputs.watchedFoldersEmpty = config.watchedFolders.empty();
    inputs.maintenanceEnabled = config.maintenance.enabled;
    inputs.quarterlyAlerts = config.maintenance.quarterlyAlerts.size();
    inputs.weeklyDigestFresh = digestFresh(config.maintenance, now);
    if (reading.storedLimits) {
        inputs.storedClaudeLimits = reading.storedLimits(QStringLiteral("Claude"));
        inputs.storedCodexLimits = reading.storedLimits(QStringLiteral("Codex"));
    }
    inputs.pace = reading.pace;
    if (config.diskWatchEnabled && !prefs.hidden.contains(TrmnlBlock::mac) && reading.homeVolume)
        inputs.homeVolume = reading.homeVolume();
    return inputs;
}

} // namespace tavrin
