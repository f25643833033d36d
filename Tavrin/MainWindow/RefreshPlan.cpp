#include "Tavrin/MainWindow/RefreshPlan.h"

namespace tavrin {

const QString RefreshPlan::loadSnapshotStep = QStringLiteral("takeLoadSnapshot");

const QStringList& RefreshPlan::steps()
{
    static const QStringList steps{
        QStringLiteral("refreshClaudeActivity"), // steering's last agent session per project
        QStringLiteral("refreshDashboardChecks"), // what runs for the projects, then the end-of-day check
        QStringLiteral("scanCosts"), // paid services of stopped and parked projects
        QStringLiteral("refreshSessionsAndDoorman"), // agent sessions, then look-alike new projects
        QStringLiteral("refreshAndSyncVault"), // the notes vault's index, then its write-back
        QStringLiteral("checkDisk"), // volume levels and build leftovers
        loadSnapshotStep, // a load sample
        QStringLiteral("refreshClaudeLimitsAndTokens"),
    };
    return steps;
}

RefreshPlan::RefreshPlan(std::chrono::milliseconds debounce) : m_debounce(debounce)
{
}

QStringList RefreshPlan::start(Clock::time_point now, bool loadHintsEnabled)
{
    QStringList started;
    for (const QString& step : steps()) {
        if (step == loadSnapshotStep && !loadHintsEnabled)
            continue;
        const auto known = m_states.constFind(step);
        if (known != m_states.constEnd() && (known->running || now - known->startedAt < m_debounce))
            continue;
        m_states.insert(step, {now, true});
        started << step;
    }
    return started;
}

void RefreshPlan::finished(const QString& step)
{
    const auto known = m_states.find(step);
    if (known != m_states.end())
        known->running = false;
}

bool RefreshPlan::running(const QString& step) const
{
    return m_states.value(step).running;
}

} // namespace tavrin
