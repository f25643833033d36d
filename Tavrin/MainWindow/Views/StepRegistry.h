#pragma once

// The work the features hook into the program's runs: the window's refresh (RefreshPlan::steps()),
// the end of the store's start-up, the launch, and the store's periodic pass
// (DailyCheck::firstPassSteps() and hourlyPassSteps()).

#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/Store/DailyCheck.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavrin {

class NotificationCenter;
class WibbeltStore;

class StepRegistry final {
public:
    // Work run once at launch, when the desktop's notification centre is there: a feature posts
    // through the centre and takes the desktop's services it holds for the program's life (a
    // global shortcut), which it hands back to be kept.
    using LaunchStep = std::function<std::shared_ptr<void>(NotificationCenter& notifications)>;

    explicit StepRegistry(WibbeltStore& store) : m_store(store) {}
    StepRegistry(const StepRegistry&) = delete;
    StepRegistry& operator=(const StepRegistry&) = delete;

    // Fills a hook point of the window's refresh.
    void addRefresh(const QString& name, MainWindowStore::Step step) { m_refresh.emplace_back(name, std::move(step)); }
    // Work run once when the store's start-up has ended, in the order registered.
    void addStart(std::function<void()> step) { m_start.push_back(std::move(step)); }
    // Launch steps run in the order registered.
    void addLaunch(LaunchStep step) { m_launch.push_back(std::move(step)); }
    // Fills a hook point of the store's periodic pass, at once.
    void addDailyCheck(const QString& name, DailyCheck::Step step);

    // Hands the refresh steps to the window's store slice.
    void connectRefresh(MainWindowStore& window) const;
    void runStart() const;
    // What the launch steps handed back, for the caller to keep while the program runs.
    std::vector<std::shared_ptr<void>> runLaunch(NotificationCenter& notifications) const;

private:
    WibbeltStore& m_store;
    std::vector<std::pair<QString, MainWindowStore::Step>> m_refresh;
    std::vector<std::function<void()>> m_start;
    std::vector<LaunchStep> m_launch;
};

} // namespace tavrin
