#pragma once

// Whether a known project rests, and whether it counts as active for the developer space. Both
// read the verdict the steering shows: the decision, else the proposal; without a steering row
// only the record's decision. A resting project counts as active only while it was worked on
// in the last 14 days (a commit or a coding agent's session).

#include "Tavrin/Records/PortfolioDecision.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct FolderCache;
struct SteeringItem;

struct ProjectRest final {
    // Work on a resting project this many whole days ago or later still counts.
    static constexpr qint64 recentDays = 14;

    bool frozen = false;
    PortfolioDecision::Verdict verdict = PortfolioDecision::Verdict::Weiter;
    // Whole days since the last commit, when known.
    std::optional<qint64> staleDays;

    // The project's facts; the row, when given, is the steering's row of the same path.
    static ProjectRest of(const FolderCache& project, const SteeringItem* row);

    bool rests() const { return frozen || verdict != PortfolioDecision::Verdict::Weiter; }
    // "Stop", "Merge", "Park" or "Frozen" for a resting project.
    std::optional<QString> restingVerdict() const;
    // In a running agent session, continued, or resting but worked on recently.
    bool active(bool inSession, const std::optional<QDateTime>& agentLast, const QDateTime& now) const;

    bool operator==(const ProjectRest&) const = default;
};

} // namespace tavrin
