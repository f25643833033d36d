#pragma once

// The look-ups the table's cells and its sort need, made once per update from the stores'
// values: hash maps by project id and path in place of a pass over each list per cell. The
// first of two steering rows (or inventory repositories) with the same key wins, as a linear
// search would find it.

#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/Doorman.h"
#include "Tavrin/Doorman/SessionWatch.h"
#include "Tavrin/Projects/RowFacts.h"
#include "Tavrin/Projects/TableRow.h"
#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

// Where the look-ups come from; every list may be empty.
struct TableSources {
    QDateTime now;
    std::vector<SteeringItem> steering;
    QSet<QUuid> selected;
    QSet<QUuid> deepRunning;
    std::vector<GitHubRepo> inventory;
    std::optional<Abraeumer::Snapshot> running;
    // The doorman's open matches.
    std::vector<Doorman::Match> twins;
    std::vector<SessionWatch::Session> sessions;
    // The project's cost hint by path ("Cloud services", "$12/mo" …); absent: none.
    std::function<std::optional<QString>(const QString& path)> costHint;
    // The open goal's line for a project path; absent: none.
    std::function<std::optional<QString>(const QString& path)> goalLine;
};

class TableLookups final {
public:
    TableLookups() = default;
    explicit TableLookups(TableSources sources);

    const QDateTime& now() const { return m_now; }
    // Null when the project has no steering row.
    const SteeringItem* steering(const QUuid& id) const;
    // The steering rows by id, the first of equal ids.
    const QHash<QUuid, SteeringItem>& steeringById() const { return m_steering; }
    // The steering row's live stale days when it has them, else the scan's.
    qint64 liveStale(const PriorityProject& project) const;
    RowFacts factsOf(const TableRow& row) const;

private:
    RowFacts localFacts(const PriorityProject& project) const;
    RowFacts remoteFacts(const GitHubRepo& repo) const;
    const GitHubRepo* inventoryMatch(const PriorityProject& project) const;

    QDateTime m_now;
    QHash<QUuid, SteeringItem> m_steering;
    QSet<QUuid> m_selected;
    QSet<QUuid> m_deepRunning;
    std::vector<GitHubRepo> m_inventory;
    QHash<QString, qsizetype> m_inventoryBySlug; // folded slug → first position
    QHash<QString, qsizetype> m_inventoryByName; // folded name → first position
    QSet<QString> m_runningPaths;
    QHash<QString, QString> m_twins; // new project's path → the older project's name
    QHash<QString, QStringList> m_sessionTools;
    std::function<std::optional<QString>(const QString&)> m_costHint;
    std::function<std::optional<QString>(const QString&)> m_goalLine;
};

} // namespace tavrin
