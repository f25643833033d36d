#pragma once

// An AI back end for tests: every call is recorded, and each operation answers from its own
// queue of recorded answers, in order. A call without a queued answer throws, so that a test
// never passes on an answer it did not give.

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/AnalysisInput.h"
#include "Tavrin/Records/Report/Capability.h"
#include "Tavrin/Records/Report/DemandVerdict.h"
#include "Tavrin/Records/Report/ImplementationAudit.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

#include <any>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>

namespace tavrin::test {

class FakeAIProvider final : public AIProvider {
public:
    enum class Operation { Analyze, Complete, CompleteIn, Research, Capabilities, DemandVerdict, ImplementationAudit };

    // One call as the provider received it.
    struct Call {
        Operation operation;
        QString model;
        // The prompt, or the project folder (of analyze and the project operations).
        QString input;
        // The folder of completeIn.
        QString folder;
        bool deep = false;
        std::optional<QString> templateText;
        std::optional<QString> tasteAnchors; // of demandVerdict
    };

    FakeAIProvider() = default;
    Q_DISABLE_COPY_MOVE(FakeAIProvider)

    void answerAnalyze(ReEntryReport report);
    // For Complete, CompleteIn and Research.
    void answerText(Operation operation, QString text);
    void answerCapabilities(std::vector<Capability> capabilities);
    void answerDemandVerdict(std::optional<DemandVerdict> verdict);
    void answerImplementationAudit(std::optional<ImplementationAudit> audit);
    // The next call of `operation` throws `error` in place of an answer.
    void fail(Operation operation, std::exception_ptr error);
    void setSearchesWeb(bool searchesWeb);
    // Runs on the calling worker after a call is recorded and before it is answered, outside
    // the provider's lock: a test holds calls there, a benchmark adds latency.
    void setBeforeAnswer(std::function<void(const Call&)> hook);

    std::vector<Call> calls() const;

    ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop) override;
    QString complete(const QString& prompt, const QString& model, std::stop_token stop) override;
    QString completeIn(const QString& path, const QString& prompt, const QString& model, std::stop_token stop) override;
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override;
    bool searchesWeb() const override;
    std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                         std::stop_token stop) override;
    std::optional<DemandVerdict> demandVerdict(const QString& projectPath, const std::optional<QString>& tasteAnchors,
                                               const QString& model, std::stop_token stop) override;
    std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                           std::stop_token stop) override;

private:
    using Answer = std::function<std::any()>;

    void enqueue(Operation operation, Answer answer);
    // Records the call, then throws Cancelled when `stop` is set, or takes the next answer.
    std::any next(Call call, const std::stop_token& stop);

    template <typename T>
    T nextAs(Call call, const std::stop_token& stop)
    {
        return std::any_cast<T>(next(std::move(call), stop));
    }

    mutable std::mutex m_mutex;
    std::map<Operation, std::deque<Answer>> m_answers;
    std::vector<Call> m_calls;
    bool m_searchesWeb = false;
    std::function<void(const Call&)> m_beforeAnswer;
};

} // namespace tavrin::test
