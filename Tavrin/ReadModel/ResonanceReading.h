#pragma once

// The resonance groups of the lifecycle's last run, with the project each group's verdict says
// to merge into, from which the steering proposes merges. The lifecycle fills it; a reader never
// reaches that slice.

#include "Tavrin/ReadModel/ResonanceGroup.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

namespace tavrin {

class ResonanceReading {
public:
    virtual std::vector<ResonanceGroup> resonanceGroups() const = 0;
    // Per group id, the project its verdict says to merge into (when it names one).
    virtual QHash<QUuid, QString> mergeTargets() const = 0;
    // Calls `changed` after each change of the groups, their verdicts or whether a run is under
    // way, as long as `context` lives.
    virtual void watchResonances(QObject* context, std::function<void()> changed) const = 0;

protected:
    ResonanceReading() = default;
    ~ResonanceReading() = default;
    ResonanceReading(const ResonanceReading&) = default;
    ResonanceReading& operator=(const ResonanceReading&) = default;
};

} // namespace tavrin
