/*
 * Passes refresh and daily check steps on to the objects that run them, and runs the start and
 * launch steps itself, in order, on the caller's thread.
 */
#include "Tavrin/MainWindow/Views/StepRegistry.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void StepRegistry::addDailyCheck(const QString& name, DailyCheck::Step step)
{
    m_store.dailyCheck().setStep(name, std::move(step));
}

void StepRegistry::connectRefresh(MainWindowStore& window) const
{
    for (const auto& [name, step] : m_refresh)
        window.setRefreshStep(name, step);
}

void StepRegistry::runStart() const
{
    for (const auto& step : m_start)
        step();
}

std::vector<std::shared_ptr<void>> StepRegistry::runLaunch(NotificationCenter& notifications) const
{
    std::vector<std::shared_ptr<void>> kept;
    for (const LaunchStep& step : m_launch) {
        // A step that returns null has nothing to keep, so the result may be shorter than the list
        // of steps.
        if (std::shared_ptr<void> held = step(notifications))
            kept.push_back(std::move(held));
    }
    return kept;
}

} // namespace tavrin
