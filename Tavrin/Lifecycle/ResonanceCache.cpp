#include "Tavrin/Lifecycle/ResonanceCache.h"

#include "Tavrin/Lifecycle/ResonanceEngine.h"
#include "common/Json.h"
#include "common/Locations.h"

#include <QJsonArray>

namespace tavrin {

ResonanceCache::Entry ResonanceCache::Entry::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Entry entry;
    for (const QString& path : r.required<std::vector<QString>>(QStringLiteral("memberPaths")))
        entry.memberPaths << path;
    entry.kind = r.required<QString>(QStringLiteral("kind"));
    entry.maxSimilarity = float(r.required<double>(QStringLiteral("maxSimilarity")));
    entry.verdict = r.optional<ResonanceVerdict>(QStringLiteral("verdict"));
    return entry;
}

QJsonObject ResonanceCache::Entry::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("memberPaths"), std::vector<QString>(memberPaths.begin(), memberPaths.end()))
        .set(QStringLiteral("kind"), kind)
        .set(QStringLiteral("maxSimilarity"), double(maxSimilarity))
        .set(QStringLiteral("verdict"), verdict)
        .object();
}

ResonanceCache ResonanceCache::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<std::vector<Entry>>(QStringLiteral("entries"))};
}

QJsonObject ResonanceCache::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("entries"), entries).object();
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
        if (members.size() < 2)
            continue;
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
