/*
 * Translates resonance clusters to and from a form that can be stored as JSON. Clusters in memory
 * refer to projects by id, while entries refer to them by path, so make and restore each take a
 * map between the two.
 */
#include "Tavrin/Lifecycle/ResonanceCache.h"

#include "Tavrin/Lifecycle/ResonanceEngine.h"
#include "common/JsonFields.h"
#include "common/Locations.h"

#include <QJsonArray>

namespace tavrin {

namespace {

// One table serves both reading and writing, so the two cannot drift apart. Changing a name here
// changes the stored format.
constexpr auto resonanceEntryFields = json::fields<ResonanceCache::Entry>(
    json::field(u"memberPaths", &ResonanceCache::Entry::memberPaths),
    json::field(u"kind", &ResonanceCache::Entry::kind),
    json::field(u"maxSimilarity", &ResonanceCache::Entry::maxSimilarity),
    json::field(u"verdict", &ResonanceCache::Entry::verdict));

constexpr auto resonanceCacheFields = json::fields<ResonanceCache>(json::field(u"entries", &ResonanceCache::entries));

} // namespace

ResonanceCache::Entry ResonanceCache::Entry::fromJson(const QJsonValue& value)
{
    return resonanceEntryFields.read(value);
}

QJsonObject ResonanceCache::Entry::toJson() const
{
    return resonanceEntryFields.write(*this);
}

ResonanceCache ResonanceCache::fromJson(const QJsonValue& value)
{
    return resonanceCacheFields.read(value);
}

QJsonObject ResonanceCache::toJson() const
{
    return resonanceCacheFields.write(*this);
}

QString ResonanceCache::defaultPath()
{
    return locations::supportDir() + QStringLiteral("/resonances.json");
}

ResonanceCache ResonanceCache::make(const std::vector<ResonanceCluster>& clusters,
                                    const QHash<QUuid, ResonanceVerdict>& verdicts, const QHash<QUuid, QString>& paths)
{
    ResonanceCache cache;
    for (const ResonanceCluster& cluster : clusters) {
        Entry entry;
        // Members without a known path are dropped. An entry may thus end up with fewer than two
        // members, and restore skips it.
        for (const QUuid& id : cluster.memberIds)
            if (paths.contains(id))
                entry.memberPaths << paths.value(id);
        entry.kind = enumToString(cluster.kind);
        entry.maxSimilarity = cluster.maxSimilarity;
        if (verdicts.contains(cluster.id))
            entry.verdict = verdicts.value(cluster.id);
        cache.entries.push_back(std::move(entry));
    }
    return cache;
}

ResonanceCache::Restored ResonanceCache::restore(const QHash<QString, QUuid>& ids) const
{
    Restored restored;
    for (const Entry& entry : entries) {
        QList<QUuid> members;
        for (const QString& path : entry.memberPaths)
            if (ids.contains(path))
                members << ids.value(path);
        // Of three stored paths with one no longer known, two members remain and the cluster
        // survives; with two gone it is dropped together with its verdict.
        if (members.size() < 2)
            continue;
        // The cluster id is derived from the member ids, so it is computed anew from the ids found
        // now, and the verdict is filed under that new id. The similarity is carried over as
        // stored, even if members have dropped out.
        ResonanceCluster cluster{
            ResonanceEngine::clusterId(members), members, entry.maxSimilarity,
            enumFromString<ResonanceCluster::Kind>(entry.kind).value_or(ResonanceCluster::Kind::ueberlappung)};
        if (entry.verdict)
            restored.verdicts.insert(cluster.id, *entry.verdict);
        restored.clusters.push_back(std::move(cluster));
    }
    return restored;
}

} // namespace tavrin
