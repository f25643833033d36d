#pragma once

// What the analyses show while they run: for each kind, the projects it works on now, the
// latest progress line of each running deep analysis, the full chain's current step and the
// time each project's last successful chain ended (kept for this session only).

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

namespace tavrin {

struct AnalysisState {
    QSet<QUuid> deepAnalyzingIds;
    QHash<QUuid, QString> acpProgress;
    QSet<QUuid> analyzingPotentialIds;
    QSet<QUuid> implementingIds;
    QSet<QUuid> validatingDemandIds;
    QSet<QUuid> marketingIds;
    QSet<QUuid> setupCheckIds;
    QSet<QUuid> fullAnalysisIds;
    QHash<QUuid, QString> fullAnalysisStep;
    QHash<QUuid, QDateTime> fullAnalysisDoneAt;
};

} // namespace tavrin
