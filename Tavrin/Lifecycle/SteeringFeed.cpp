#include "Tavrin/Lifecycle/SteeringFeed.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::steeringFeed {

namespace {

ResonanceGroup::Kind groupKind(ResonanceCluster::Kind kind)
{
    switch (kind) {
    case ResonanceCluster::Kind::duplikat:
        return ResonanceGroup::Kind::Duplikat;
    case ResonanceCluster::Kind::mergeKandidat:
        return ResonanceGroup::Kind::MergeKandidat;
    case ResonanceCluster::Kind::ueberlappung:
        break;
    }
    return ResonanceGroup::Kind::Ueberlappung;
}

} // namespace

std::vector<InventoryRepo> inventory(const std::vector<GitHubRepo>& repos)
{
    std::vector<InventoryRepo> out;
    out.reserve(repos.size());
    for (const GitHubRepo& repo : repos)
        out.push_back({repo.name, repo.slug, repo.url, repo.isArchived, repo.isFork, repo.pushedAt, repo.openWork,
                       repo.isPrivate});
    return out;
}

Resonances resonances(const ResonanceState& state)
{
    Resonances out;
    out.groups.reserve(state.resonanceClusters.size());
    for (const ResonanceCluster& cluster : state.resonanceClusters) {
        out.groups.push_back(
            {cluster.id, {cluster.memberIds.begin(), cluster.memberIds.end()}, groupKind(cluster.kind)});
        const auto verdict = state.resonanceVerdicts.constFind(cluster.id);
        if (verdict != state.resonanceVerdicts.cend() && verdict->mergeZiel)
            out.mergeTargets.insert(cluster.id, *verdict->mergeZiel);
    }
    return out;
}

void handInventory(WibbeltStore& store, const std::vector<GitHubRepo>& repos)
{
    if (SteeringRequests* steering = ProjectReadModel::steeringRequests(store))
        steering->setGitHubInventory(inventory(repos));
}

void handResonances(WibbeltStore& store, const ResonanceState& state)
{
    if (SteeringRequests* steering = ProjectReadModel::steeringRequests(store)) {
        Resonances handed = resonances(state);
        steering->setResonances(std::move(handed.groups), std::move(handed.mergeTargets));
    }
}

} // namespace tavrin::steeringFeed
