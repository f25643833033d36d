#pragma once

// Which known projects the disk watch measures for build leftovers, and what the offer scan is
// told of each project. Both read whether a project rests as ProjectRest does: the steering
// row's decision, else its proposal.

#include "Tavrin/DevSpace/ProjectOffers.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

namespace tavrin {

struct FolderCache;
struct SteeringItem;

namespace DiskCandidates {

// Projects the disk map measured below this many bytes are not worth measuring again.
inline constexpr qint64 smallestProject = 50'000'000;
// A check measures at most this many candidates.
inline constexpr std::size_t mostMeasured = 80;

struct Candidate final {
    QString path;
    QString name;
    // "Stop", "Merge", "Park" or "Frozen".
    QString verdict;
    bool operator==(const Candidate&) const = default;
};

// The resting projects, largest first by the disk map's sizes (a project without one counts
// 0); equal sizes keep stop, merge, park, frozen in that order, then the projects' order.
// The rows are the steering's; a project without a row rests only by its record's decision.
std::vector<Candidate> of(const std::vector<FolderCache>& projects, const std::vector<SteeringItem>& rows,
                          const QHash<QString, qint64>& sizes);
// The steering row of that path, nullptr without one.
const SteeringItem* rowOf(const std::vector<SteeringItem>& rows, const QString& path);
// The project as the offer scan reads it: its last work from its record's idle days, whether
// it rests, and its size from the disk map when known.
ProjectOffers::ProjectInput projectInput(const FolderCache& project, const SteeringItem* row,
                                         const QHash<QString, qint64>& sizes, const QDateTime& now);

} // namespace DiskCandidates
} // namespace tavrin
