#pragma once

// The pure logic of resonances: word-overlap similarity of two texts, grouping projects into
// clusters over any similarity, the kind of a cluster, and a cluster's stable identity.

#include "Tavrin/Lifecycle/ResonanceCluster.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::ResonanceEngine {

// What the classification needs of one project.
struct MemberStats {
    QUuid id;
    std::optional<qint64> gemScore;
    qint64 staleDays = 0;
    bool operator==(const MemberStats&) const = default;
};

// Members i < j → their similarity.
using Similarity = std::function<float(qsizetype, qsizetype)>;

// The Jaccard index of the two texts' word sets (lower-cased, split at every character that is
// neither letter nor number, words of three or more characters outside the stopwords); 0 when
// either set is empty.
float tokenSimilarity(const QString& a, const QString& b);
// Connected components of the pairs at or above the threshold, of two or more members, the
// larger and then the more similar first.
std::vector<ResonanceCluster> cluster(const std::vector<MemberStats>& members, float edgeThreshold,
                                      const Similarity& similarity);
ResonanceCluster::Kind classify(const std::vector<MemberStats>& stats, float maxSimilarity);
// The same for the same ids in any order.
QUuid clusterId(const QList<QUuid>& ids);
// Two 64-bit FNV-style hashes of the text's UTF-8 bytes (forwards, then backwards), as a UUID text.
QString stableUuidString(const QString& text);

} // namespace tavrin::ResonanceEngine
