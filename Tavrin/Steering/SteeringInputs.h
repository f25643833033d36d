#pragma once

// What the steering rows are built from besides the project cache: the GitHub inventory, the
// resonance clusters with their verdicts' merge targets, the agent session activity and the
// owners and limit of the configuration. The features that own these facts hand them to the
// steering slice as plain values.

#include "Tavrin/ReadModel/InventoryRepo.h"
#include "Tavrin/ReadModel/ResonanceGroup.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct SteeringInputs {
    std::vector<InventoryRepo> githubInventory;
    std::vector<ResonanceGroup> resonanceClusters;
    // Per cluster id, the merge target named by the cluster's verdict (when it names one).
    QHash<QUuid, QString> resonanceMergeTargets;
    // Per project path, when its newest agent session transcript was written.
    QHash<QString, QDateTime> claudeActivity;
    bool claudeActivityLoaded = false;
    QString githubUsername;
    QStringList githubOrgs;
    qint64 maxActiveProjects = 7;
};

} // namespace tavrin
