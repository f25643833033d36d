#pragma once

// A group of the user's projects that mean much the same thing.

#include "common/EnumText.h"

#include <QList>
#include <QUuid>

namespace tavrin {

struct ResonanceCluster final {
    enum class Kind { duplikat, mergeKandidat, ueberlappung };

    // Always ResonanceEngine::clusterId of memberIds.
    QUuid id;
    // At least two, in member order.
    QList<QUuid> memberIds;
    // The highest pairwise similarity; 0 for a group the AI formed.
    float maxSimilarity = 0;
    Kind kind = Kind::ueberlappung;

    bool operator==(const ResonanceCluster&) const = default;
};

template <>
struct EnumText<ResonanceCluster::Kind> {
    static constexpr std::pair<ResonanceCluster::Kind, const char*> values[] = {
        {ResonanceCluster::Kind::duplikat, "duplikat"},
        {ResonanceCluster::Kind::mergeKandidat, "mergeKandidat"},
        {ResonanceCluster::Kind::ueberlappung, "ueberlappung"},
    };
};

} // namespace tavrin
