#pragma once

// What the resonance pages show: the clusters, the AI's verdicts and merge plans, and which
// requests are under way.

#include "Tavrin/Lifecycle/ResonanceCluster.h"
#include "Tavrin/Lifecycle/ResonanceVerdict.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin {

struct ResonanceState final {
    // In the order computed or restored, without dismissed ones.
    std::vector<ResonanceCluster> resonanceClusters;
    QHash<QUuid, ResonanceVerdict> resonanceVerdicts;
    bool computingResonances = false;
    QSet<QUuid> verdictLoading;
    // Kept for this run only.
    QSet<QUuid> dismissedResonanceIds;
    QHash<QUuid, QString> mergePlans;
    QSet<QUuid> mergePlanLoading;
};

} // namespace tavrin
