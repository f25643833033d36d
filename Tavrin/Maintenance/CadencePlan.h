#pragma once

// Which of the weekly, monthly and quarterly runs one tick starts. Decided on a copy of the
// maintenance record taken when the tick's dispatch begins, so that a run finishing meanwhile
// does not change the decisions after it. When Claude quota would go unused this week, the
// monthly and quarterly stamps are tested a week ahead: those runs are pulled forward. The
// weekly report is never pulled forward. Pure.

#include "Tavrin/Config/MaintenanceConfig.h"
#include "Tavrin/Maintenance/MaintenanceCadence.h"

#include <QDateTime>

#include <optional>

namespace tavrin {

struct CadencePlan {
    bool weekly = false;
    bool monthly = false;
    bool quarterly = false;
    // Runs that are due only because the stamps were tested a week ahead.
    int pulledForward = 0;

    static constexpr qint64 pullForwardSeconds = 604'800;

    static CadencePlan of(const MaintenanceConfig& snapshot, const QDateTime& now, bool quotaToSpare);
    // Due when there is no stamp or it is at least the cadence's interval before `at`.
    static bool due(const std::optional<QDateTime>& last, const QDateTime& at, MaintenanceCadence cadence);

    bool operator==(const CadencePlan&) const = default;
};

} // namespace tavrin
