/*
 * Holds a running flag for the length of a round, awaits the daily run, then reads the load and
 * limit gates and either pauses or hands over to the dispatch, which fixes a plan and works it
 * off. After an await, the tick checks that it still exists before it touches a member again.
 */
#include "Tavrin/Maintenance/MaintenanceTick.h"

#include "Tavrin/Maintenance/MaintenanceLog.h"
#include "Tavrin/Maintenance/MaintenanceRuns.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

MaintenanceTick::MaintenanceTick(MaintenanceRuns& runs, Clock clock, QObject* parent)
    : QObject(parent), m_runs(runs), m_clock(std::move(clock))
{
}

QCoro::Task<MaintenanceTick::Report> MaintenanceTick::run()
{
    if (!m_runs.maintenance().enabled)
        co_return Report{};
    if (m_running) {
        serviceLog(QStringLiteral("a tick is already running, this one is left out"));
        co_return Report{Outcome::Busy, {}};
    }
    m_running = true;
    QPointer self(this);
    Report report;
    co_await m_runs.runDaily();
    if (!self)
        co_return report;
    // Both gates are read after the daily run, so they reflect the state at the moment the AI runs
    // would start; when both hold, load wins.
    if (m_runs.systemUnderLoad()) {
        serviceLog(QStringLiteral("AI runs paused, the Mac is under load"));
        report.outcome = Outcome::PausedLoad;
    } else if (m_runs.claudeLimitTight()) {
        serviceLog(QStringLiteral("AI runs paused, Claude limit almost reached"));
        report.outcome = Outcome::PausedLimit;
    } else {
        report.plan = co_await dispatch();
        if (!self)
            co_return report;
        report.outcome = Outcome::Dispatched;
    }
    // The paused outcomes come through here too; the early returns above skip the reset only
    // because the tick no longer exists.
    m_running = false;
    co_return report;
}

QCoro::Task<CadencePlan> MaintenanceTick::dispatch()
{
    QPointer self(this);
    // Copied before the vocabulary build, so nothing that build writes can sway the plan; clock
    // and quota are read after it.
    const MaintenanceConfig snapshot = m_runs.maintenance();
    co_await m_runs.buildVocabulary();
    if (!self)
        co_return CadencePlan{};
    // The plan reads only the snapshot: a run that finishes now changes no later decision.
    const CadencePlan plan = CadencePlan::of(snapshot, m_clock(), m_runs.claudeQuotaToSpare());
    if (plan.weekly)
        m_runs.runWeekly();
    if (plan.pulledForward > 0) {
        serviceLog(QStringLiteral("Claude quota would expire otherwise — pulled %1 run(s) forward from next week")
                       .arg(plan.pulledForward));
    }
    // Each cadenced run starts with the whole budget as configured right before it; what is
    // left of it is not kept.
    if (plan.monthly) {
        co_await m_runs.runMonthly(m_runs.maintenance().budgetPerRun);
        if (!self)
            co_return plan;
    }
    if (plan.quarterly)
        co_await m_runs.runQuarterly(m_runs.maintenance().budgetPerRun);
    // No check is needed after the quarterly run: the plan lives in the coroutine's frame and no
    // member is touched.
    co_return plan;
}

} // namespace tavrin
