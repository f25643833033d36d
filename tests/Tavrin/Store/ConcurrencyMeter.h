#pragma once

// Stands between the store and a test's AI back end: holds every analysis until `openAt`
// analyses run at the same time (or `patience` has passed), so that calls overlap as they
// would with a slow model whatever the steps before them take, and records how many ran at
// once and which projects were analysed. Other operations pass straight through.

#include "Tavrin/AI/AIProvider.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tavrin::test {

class ConcurrencyMeter final : public AIProvider {
public:
    ConcurrencyMeter(std::shared_ptr<AIProvider> inner, int openAt, std::chrono::milliseconds patience);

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
    std::shared_ptr<AIProvider> m_inner;
    int m_openAt;
    std::chrono::milliseconds m_patience;
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    int m_running = 0;
    int m_mostAtOnce = 0;
    QStringList m_analysed;
};

} // namespace tavrin::test
