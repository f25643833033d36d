/*
 * Compares the stamps in a copied maintenance record with the clock and returns three decisions
 * and a count. The weekly stamp is tested at the present time, the monthly and quarterly ones at a
 * horizon that lies 604,800 seconds ahead when there is quota to spare.
 */
#include "Tavrin/Maintenance/CadencePlan.h"

namespace tavrin {

bool CadencePlan::due(const std::optional<QDateTime>& last, const QDateTime& at, MaintenanceCadence cadence)
{
    return !last || last->secsTo(at) >= maintenanceCadence::intervalSeconds(cadence);
}

CadencePlan CadencePlan::of(const MaintenanceConfig& snapshot, const QDateTime& now, bool quotaToSpare)
{
    CadencePlan plan;
    plan.weekly = snapshot.weeklyDigest && due(snapshot.lastWeeklyRun, now, MaintenanceCadence::Weekly);
    const QDateTime horizon = quotaToSpare ? now.addSecs(pullForwardSeconds) : now;
    const auto pulled = [&](const std::optional<QDateTime>& last, MaintenanceCadence cadence) {
        // A missing stamp is due anyway and is never counted as pulled forward.
        return last && !due(last, now, cadence) && due(last, horizon, cadence);
    };
    plan.pulledForward = int(pulled(snapshot.lastMonthlyRun, MaintenanceCadence::Monthly))
        + int(pulled(snapshot.lastQuarterlyRun, MaintenanceCadence::Quarterly));
    // A last run 24 days ago is not due today, but at the horizon it is 31 days old, past the 30,
    // so it is due and counted as pulled forward.
    plan.monthly = due(snapshot.lastMonthlyRun, horizon, MaintenanceCadence::Monthly);
    plan.quarterly = due(snapshot.lastQuarterlyRun, horizon, MaintenanceCadence::Quarterly);
    return plan;
}

} // namespace tavrin
