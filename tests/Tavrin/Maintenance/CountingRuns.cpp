/*
 * Records each call before deciding its outcome and stamps `config` with the fake clock's time. A
 * daily run can be held at a `co_await` that polls a flag from the event loop, so the loop must
 * turn after releaseDaily for the run to finish.
 */
#include "tests/Tavrin/Maintenance/CountingRuns.h"

#include <QTimer>

namespace tavrin::test {

namespace {

// Resumes the awaiting coroutine once `open` turns true, checked from the event loop.
struct Hold {
    const bool& open;
    bool await_ready() const noexcept { return open; }
    void await_suspend(std::coroutine_handle<> handle) const { poll(handle); }
    void await_resume() const noexcept {}
    void poll(std::coroutine_handle<> handle) const
    {
        QTimer::singleShot(1, [this, handle] {
            if (open)
                handle.resume();
            else
                poll(handle);
        });
    }
};

} // namespace

QCoro::Task<> CountingRuns::runDaily()
{
    ++daily;
    if (holdDaily) {
        const bool& released = m_released;
        co_await Hold{released};
    }
    config.lastDailyRun = m_now;
}

void CountingRuns::releaseDaily()
{
    // Nothing resets this, so later held runs pass straight through.
    m_released = true;
}

QCoro::Task<qint64> CountingRuns::runMonthly(qint64 budget)
{
    monthlyBudgets.push_back(budget);
    order += u'm';
    // A budget equal to the cost is enough: 1 against 1 stamps the run and leaves 0.
    if (budget < monthlyCost)
        co_return 0;
    config.lastMonthlyRun = m_now;
    co_return budget - monthlyCost;
}

QCoro::Task<qint64> CountingRuns::runQuarterly(qint64 budget)
{
    quarterlyBudgets.push_back(budget);
    order += u'q';
    if (budget < quarterlyCost)
        co_return 0;
    config.lastQuarterlyRun = m_now;
    co_return budget - quarterlyCost;
}

} // namespace tavrin::test
