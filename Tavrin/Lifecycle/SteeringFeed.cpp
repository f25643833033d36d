/*
 * Converts GitHub repositories and resonance clusters into plain values for steering. Nothing is
 * kept between calls. Groups and merge targets share the cluster id as their key, so a caller
 * should take both from the same state.
 */
#include "Tavrin/Lifecycle/SteeringFeed.h"

namespace tavrin::steeringFeed {

namespace {

ResonanceGroup::Kind groupKind(ResonanceCluster::Kind kind)
{
    // The last case leaves the switch instead of returning, so a value outside the three named
    // kinds also ends up as Ueberlappung.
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

std::vector<ResonanceGroup> resonanceGroups(const ResonanceState& state)
{
    std::vector<ResonanceGroup> groups;
    groups.reserve(state.resonanceClusters.size());
    for (const ResonanceCluster& cluster : state.resonanceClusters)
        groups.push_back({cluster.id, {cluster.memberIds.begin(), cluster.memberIds.end()}, groupKind(cluster.kind)});
    return groups;
}

QHash<QUuid, QString> mergeTargets(const ResonanceState& state)
{
    QHash<QUuid, QString> targets;
    for (const ResonanceCluster& cluster : state.resonanceClusters) {
        const auto verdict = state.resonanceVerdicts.constFind(cluster.id);
        // A cluster with no verdict, or whose verdict names no target, gets no entry. A reader of
        // the map must therefore expect a group id to be missing.
        if (verdict != state.resonanceVerdicts.cend() && verdict->mergeZiel)
            targets.insert(cluster.id, *verdict->mergeZiel);
    }
    return targets;
}

} // namespace tavrin::steeringFeed
