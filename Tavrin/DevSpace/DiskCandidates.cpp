/*
 * Joins project records, steering rows and disk map sizes into the ranked list of resting projects
 * and into the offer scan's input for one project. Both put the question of rest to
 * ProjectRest::of, so they agree for the same record and row. Nothing is kept between calls.
 */
#include "Tavrin/DevSpace/DiskCandidates.h"

#include "Tavrin/DevSpace/ProjectRest.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::DiskCandidates {

namespace {

int orderOf(const QString& verdict)
{
    // The index is the rank, 0 for Stop up to 3 for Frozen; a verdict outside the list gives -1
    // and sorts before Stop.
    static const QStringList order{QStringLiteral("Stop"), QStringLiteral("Merge"), QStringLiteral("Park"),
                                   QStringLiteral("Frozen")};
    return int(order.indexOf(verdict));
}

} // namespace

const SteeringItem* rowOf(const std::vector<SteeringItem>& rows, const QString& path)
{
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&path](const SteeringItem& item) { return item.path == path; });
    // The result points into the caller's vector and is valid only while that vector stays
    // unchanged.
    return row != rows.end() ? &*row : nullptr;
}

std::vector<Candidate> of(const std::vector<FolderCache>& projects, const std::vector<SteeringItem>& rows,
                          const QHash<QString, qint64>& sizes)
{
    struct Ranked final {
        Candidate candidate;
        qint64 size = 0;
        int order = 0;
    };
    std::vector<Ranked> ranked;
    for (const FolderCache& project : projects) {
        const auto size = sizes.constFind(project.path);
        // Only a known size rules a project out: 49,999,999 bytes is skipped, an unknown size
        // stays and ranks as 0.
        if (size != sizes.cend() && *size < smallestProject)
            continue;
        if (const std::optional<QString> verdict = ProjectRest::of(project, rowOf(rows, project.path)).restingVerdict())
            ranked.push_back(
                {{project.path, project.displayName, *verdict}, size != sizes.cend() ? *size : 0, orderOf(*verdict)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.size != b.size ? a.size > b.size : a.order < b.order;
    });
    std::vector<Candidate> candidates;
    for (Ranked& entry : ranked)
        candidates.push_back(std::move(entry.candidate));
    return candidates;
}

ProjectOffers::ProjectInput projectInput(const FolderCache& project, const SteeringItem* row,
                                         const QHash<QString, qint64>& sizes, const QDateTime& now)
{
    ProjectOffers::ProjectInput input{project.path, project.displayName, std::nullopt, false, false, std::nullopt};
    // Three idle days give a moment 259,200 seconds before now; without a record or a day count
    // the last work stays empty.
    if (project.data && project.data->git.staleDays)
        input.lastWork = now.addSecs(-*project.data->git.staleDays * 86400);
    input.dormant = ProjectRest::of(project, row).rests();
    if (const auto size = sizes.constFind(project.path); size != sizes.cend())
        input.size = *size;
    return input;
}

} // namespace tavrin::DiskCandidates
