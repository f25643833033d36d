#pragma once

// The lines of the Sessions list: the orchestrator's entry at the top, then every other running
// Claude Code session grouped into waiting, working and idle ones (store order inside a group),
// or the empty line when no other session runs. Pure, so that it is tested as a table.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/SessionPeek.h"

#include <QDateTime>
#include <QHash>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::SessionsListRows {

struct Inputs {
    std::vector<ClaudeSession> sessions; // in store order
    QHash<QString, SessionPeek> peeks;
    // The orchestrator's own running session, left out of the groups; none while none runs.
    std::optional<QString> orchestratorId;
    bool orchestratorBusy = false;
    std::function<std::optional<SteeringItem>(const ClaudeSession&)> projectOf;
    std::function<QStringList(const QString& path)> toolsOf; // agent tools at work in a project
    QDateTime now;
};

inline const QString orchestratorRoute = QStringLiteral("orchestrator");

// "ses:" and the session's key.
QString routeOf(const ClaudeSession& session);

std::vector<ListRow> rows(const Inputs& inputs);

} // namespace tavrin::SessionsListRows
