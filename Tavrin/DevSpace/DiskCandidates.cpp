#include "Tavrin/DevSpace/DiskCandidates.h"

#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Store/FolderCache.h"

#include <algorithm>

namespace tavrin::DiskCandidates {

namespace {

struct Rest final {
    QString verdict;
    int order = 0;
};

std::optional<Rest> restOf(const FolderCache& project)
{
    if (!project.data)
        return std::nullopt;
    if (project.data->frozen.value_or(false))
        return Rest{QStringLiteral("Frozen"), 3};
    if (!project.data->decision)
        return std::nullopt;
    switch (project.data->decision->verdict) {
    case PortfolioDecision::Verdict::Stopp:
        return Rest{QStringLiteral("Stop"), 0};
    case PortfolioDecision::Verdict::Merge:
        return Rest{QStringLiteral("Merge"), 1};
    case PortfolioDecision::Verdict::Park:
        return Rest{QStringLiteral("Park"), 2};
    case PortfolioDecision::Verdict::Weiter:
        break;
    }
    return std::nullopt;
}

} // namespace

std::vector<Candidate> of(const std::vector<FolderCache>& projects, const QHash<QString, qint64>& sizes)
{
    struct Ranked final {
        Candidate candidate;
        qint64 size = 0;
        int order = 0;
    };
    std::vector<Ranked> ranked;
    for (const FolderCache& project : projects) {
        const auto size = sizes.constFind(project.path);
        if (size != sizes.cend() && *size < smallestProject)
            continue;
        if (const std::optional<Rest> rest = restOf(project))
            ranked.push_back(
                {{project.path, project.displayName, rest->verdict}, size != sizes.cend() ? *size : 0, rest->order});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.size != b.size ? a.size > b.size : a.order < b.order;
    });
    std::vector<Candidate> candidates;
    for (Ranked& entry : ranked)
        candidates.push_back(std::move(entry.candidate));
    return candidates;
}

ProjectOffers::ProjectInput projectInput(const FolderCache& project, const QHash<QString, qint64>& sizes,
                                         const QDateTime& now)
{
    ProjectOffers::ProjectInput input{project.path, project.displayName, std::nullopt, false, false, std::nullopt};
    if (project.data && project.data->git.staleDays)
        input.lastWork = now.addSecs(-*project.data->git.staleDays * 86400);
    input.dormant = restOf(project).has_value();
    if (const auto size = sizes.constFind(project.path); size != sizes.cend())
        input.size = *size;
    return input;
}

} // namespace tavrin::DiskCandidates
