#pragma once

// What the Still Running list shows of the work still running on the side: one row per project
// with a dev server or container up (the quiet ones first), then the booted simulators; and the
// question asked before the dormant projects' work is stopped. Pure, so tested as tables.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::StillRunningRows {

struct Inputs {
    std::optional<Abraeumer::Snapshot> running; // absent until the first sweep
    QSet<QString> touchedToday; // project paths
    QSet<QString> stopping; // simulators' udids while they shut down
    // The selection key of a project path (its id); none: the path itself is the key.
    std::function<std::optional<QString>(const QString& path)> projectKey;
    // The project's mark and steering label ("Continue", "Park"…), none for either.
    std::function<std::optional<RowMark>(const QString& path)> mark;
    std::function<std::optional<QString>(const QString& path)> steeringLabel;
    QDateTime now;
};

// The distinct project paths of servers and containers, each once, in snapshot order.
QStringList projectPaths(const Abraeumer::Snapshot& snapshot);
// The first server's project name for the path, else the first container's, else its last part.
QString projectName(const Abraeumer::Snapshot& snapshot, const QString& path);
// One line per server ("vite :5173"), then one per container ("docker db").
QString processes(const Abraeumer::Snapshot& snapshot, const QString& path);

// The list's rows; a busy line while no sweep has run, the empty line once one found nothing.
std::vector<ListRow> rows(const Inputs& inputs);
// The key the list selects while nothing is selected: the first project's, else the first
// simulator's; none without either.
std::optional<QString> firstKey(const Inputs& inputs);

// The caption of a simulator's shut-down action.
QString shutDownCaption(bool stopping);

// The lines under "Stop everything that runs for dormant projects?", sorted, then the note
// that today's projects stay; empty when nothing dormant runs.
QString restingDetail(const std::vector<Abraeumer::Server>& servers,
                      const std::vector<Abraeumer::Container>& containers);

} // namespace tavrin::StillRunningRows
