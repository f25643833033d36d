#pragma once

// Stands between the store and a test's AI back end: holds the analyses so that calls overlap as
// they would with a slow model whatever the steps before them take, and records how many ran at
// once and which projects were analysed. Other operations pass straight through.

#include "Tavrin/AI/AIProvider.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace tavrin::test {

class ConcurrencyMeter final : public AIProvider {
public:
    // Each analysis is held until `openAt` analyses run at once or `patience` has passed.
    ConcurrencyMeter(std::shared_ptr<AIProvider> inner, int openAt, std::chrono::milliseconds patience);
    // The analyses are held until `expected` run at once, however long the steps before them
    // take on a loaded machine (a minute at most, so that a test whose limit is too low ends),
    // then `grace` longer, within which one beyond `expected` would show in mostAtOnce().
    // Analyses that begin after that pass straight through.
    static std::shared_ptr<ConcurrencyMeter> expecting(std::shared_ptr<AIProvider> inner, int expected,
                                                       std::chrono::milliseconds grace);

    int mostAtOnce() const;
    // Project folders in the order their analyses began.
    QStringList analysed() const;

    ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop) override;
    QString complete(const QString& prompt, const QString& model, std::stop_token stop) override;
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override;
    bool searchesWeb() const override;
    std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                         std::stop_token stop) override;
    std::optional<DemandVerdict> demandVerdict(const QString& projectPath, const std::optional<QString>& tasteAnchors,
                                               const QString& model, std::stop_token stop) override;
    std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                           std::stop_token stop) override;

private:
    using Clock = std::chrono::steady_clock;

    // Under m_mutex.
    void holdUntilOpen(std::unique_lock<std::mutex>& lock);
    void holdUntilExpectedAndGrace(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<AIProvider> m_inner;
    int m_openAt;
    std::chrono::milliseconds m_patience;
    bool m_expecting = false;
    std::optional<Clock::time_point> m_expectedReachedAt;
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    int m_running = 0;
    int m_mostAtOnce = 0;
    QStringList m_analysed;
};

} // namespace tavrin::test
