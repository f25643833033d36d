#pragma once

// The steering rows of one build, kept so that a few replaced project rows can be redone
// without building every row again: a row's own proposal comes from its project and from
// tables over the whole list (name families, resonance targets, the GitHub inventory). The
// passes over the whole list are kept row by row as well: which rows merge into each name, and
// the limit of clear continues in its order, so that a redone row reaches only the rows it
// changes (those merging into it, those crossing the limit) and the work of an update follows
// the rows it redoes, not the length of the list.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringTallies.h"
#include "Tavrin/Steering/ClearContinueLimit.h"
#include "Tavrin/Steering/SteeringInputs.h"
#include "Tavrin/Steering/VerdictCounts.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QSet>

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tavrin {

class SteeringRowSet final {
    Q_DISABLE_COPY_MOVE(SteeringRowSet)

public:
    // One row per project row, in input order.
    SteeringRowSet(const std::vector<FolderCache>& folders, SteeringInputs inputs, QDateTime now);
    ~SteeringRowSet();

    const std::vector<SteeringItem>& items() const { return m_items; }
    // The first row of the project; nullptr for a project without one.
    const SteeringItem* itemOf(const QUuid& id) const;
    std::vector<SteeringItem> takeItems() { return std::move(m_items); }
    const QDateTime& builtAt() const { return m_now; }
    // How many rows each verdict list holds, kept through update().
    const VerdictCounts& counts() const { return m_counts; }
    // The figures Decide Today and the panel read, kept through update() as well.
    const SteeringTallies& tallies() const { return m_tallies; }

    // Redoes the rows of these projects from `folders`, the project rows after theirs were
    // replaced; returns the positions of the rows that now differ. Absent, with the set left
    // unusable, when the change reaches further than those rows can tell (a row added, gone or
    // moved, a name, path, age or commit count that the tables are built from): build anew.
    std::optional<std::vector<size_t>> update(const std::vector<FolderCache>& folders, const QSet<QUuid>& ids);
    // The same, and the rows brought to `now`, a later moment than their build, as a build at
    // `now` gives them: besides those projects' rows, only the rows that may read the clock
    // differently by then are redone. Absent also for a moment before the build.
    std::optional<std::vector<size_t>> update(const std::vector<FolderCache>& folders, const QSet<QUuid>& ids,
                                              const QDateTime& now);
    // How many rows were redone because the clock had reached their horizon (RowHorizon).
    qint64 redoneByTheClock() const { return m_redoneByTheClock; }

    // The lookup tables over the whole list, defined beside the builder.
    struct Tables;

private:
    // Runs the passes over the whole list on the own proposals, as a full build does.
    void applyPasses();
    // The positions of these projects' rows, the rows of their name families whose target moved
    // with them among them; absent when the change reaches the name tables.
    std::optional<std::vector<size_t>> positionsOf(const std::vector<FolderCache>& folders, const QSet<QUuid>& ids);
    // The row at `at` redone up to its own proposal; false when its change reaches the tables.
    // The lower-cased names whose verdict moved with it are added to `moved`.
    bool redo(size_t at, const FolderCache& folder, QSet<QString>& moved);
    // The passes redone for these rows (and the rows merging into the names in `moved`): the
    // positions, besides `redone`, whose proposal changed.
    std::vector<size_t> redoPasses(const std::vector<size_t>& redone, const QSet<QString>& moved);
    // The row's proposal with the merge target and open work weighed, placed under the limit.
    void weigh(size_t at, std::vector<size_t>& crossed);
    qint64 room() const;
    void setHorizon(size_t at, std::optional<qint64> until);

    SteeringInputs m_inputs;
    QDateTime m_now;
    std::unique_ptr<Tables> m_tables;
    std::vector<SteeringItem> m_items;
    // Each row's proposal before the passes over the whole list, and before the limit of clear continues.
    std::vector<SteeringEngine::Proposal> m_own;
    std::vector<SteeringEngine::Proposal> m_weighed;
    ClearContinueLimit m_limit;
    // The passes over the whole list change proposals only, which no verdict list goes by: the
    // counts follow the redone rows alone.
    VerdictCounts m_counts;
    // These do go by proposals: they follow the redone rows and the rows the passes changed.
    SteeringTallies m_tallies;
    // Each row's horizon, and the rows by their horizons, the nearest first.
    std::vector<std::optional<qint64>> m_until;
    std::set<std::pair<qint64, size_t>> m_horizons;
    qint64 m_redoneByTheClock = 0;
};

} // namespace tavrin
