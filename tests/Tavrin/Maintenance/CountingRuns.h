#pragma once

// A stand-in for the store's maintenance runs: it counts each run, keeps the budget each
// cadenced run was handed, and, like the real runs, stamps a run only when its work fits in
// the budget (`monthlyCost`, `quarterlyCost` AI calls) at the fake clock's time.

#include "Tavrin/Maintenance/MaintenanceRuns.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <vector>

namespace tavrin::test {

class CountingRuns final : public MaintenanceRuns {
public:
    explicit CountingRuns(const QDateTime& now) : m_now(now) {}

    MaintenanceConfig config;
    bool underLoad = false;
    bool limitTight = false;
    bool quotaToSpare = false;
    qint64 monthlyCost = 1;
    qint64 quarterlyCost = 1;

    int daily = 0;
    int vocabulary = 0;
    int weekly = 0;
    std::vector<qint64> monthlyBudgets;
    std::vector<qint64> quarterlyBudgets;
    // The order in which the cadenced runs started: 'w', 'm', 'q'.
    QString order;
    // Held open until released, to keep a tick under way.
    bool holdDaily = false;

    QDateTime now() const { return m_now; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

    MaintenanceConfig maintenance() const override { return config; }
    bool systemUnderLoad() const override { return underLoad; }
    bool claudeLimitTight() const override { return limitTight; }
    bool claudeQuotaToSpare() const override { return quotaToSpare; }

    QCoro::Task<> runDaily() override;
    QCoro::Task<> buildVocabulary() override
    {
        ++vocabulary;
        co_return;
    }
    void runWeekly() override
    {
        ++weekly;
        order += u'w';
        config.lastWeeklyRun = m_now;
    }
    QCoro::Task<qint64> runMonthly(qint64 budget) override;
    QCoro::Task<qint64> runQuarterly(qint64 budget) override;

    void releaseDaily();

private:
    QDateTime m_now;
    bool m_released = false;
};

} // namespace tavrin::test
