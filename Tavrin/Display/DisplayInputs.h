#pragma once

// Everything the merge variables read of the store, gathered in one pass: the steering rows and
// the focus, the to-dos and goals, the waiting sessions, the stored limits and the pace, the
// settings they look at and the home folder's volume. The builder (TrmnlFields) is pure over it.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/ReadModel/DisplayRecords.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;
struct TrmnlPreferences;

struct DisplayInputs {
    std::vector<SteeringItem> steeringItems;
    std::vector<SteeringItem> pinned; // the Focus list's rows still In Progress, in its order
    std::vector<SteeringItem> inProgress; // oldest stamp first
    QSet<QString> activePaths; // folders agents work in
    QStringList waitingSessions;
    std::vector<DisplayTodo> dueTodos;
    std::vector<DisplayTodo> openTodos;
    std::vector<DisplayGoal> openGoals;
    bool watchedFoldersEmpty = true;
    bool maintenanceEnabled = false;
    qsizetype quarterlyAlerts = 0;
    bool weeklyDigestFresh = false;
    std::optional<ClaudeUsage::Limits> storedClaudeLimits;
    std::optional<ClaudeUsage::Limits> storedCodexLimits;
    std::function<std::optional<DisplayPace>(const QString& tool, const ClaudeUsage::Limits& limits,
                                             const QDateTime& now)>
        pace;
    std::optional<DisplayVolume> homeVolume; // read only with disk watching on and "This Computer" shown

    // The store's data at `now`; the home folder's volume is asked for only when `prefs` show
    // "This Computer" and disk watching is on.
    static DisplayInputs read(const WibbeltStore& store, const TrmnlPreferences& prefs, const QDateTime& now);
};

} // namespace tavrin
