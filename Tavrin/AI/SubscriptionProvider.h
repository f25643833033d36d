#pragma once

// The back end over the two flat-rate coding-agent subscriptions: every request goes to the
// preferred one (the primary) and moves to the other (the fallback) when the primary's usage
// limit is used up, known from the limit readings before the request (asked of the creator's
// test, which reads them where they are kept) or from the wording of the primary's failure
// after it. Decided afresh for every request.

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/ClaudeUsage.h"
#include "common/EnumText.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace tavrin {

class SubscriptionProvider : public AIProvider {
public:
    enum class Choice { claude, codex };
    // Told, and waited for, before a request moves to the fallback: (choice left, choice taken).
    using SwitchedCallback = std::function<void(Choice, Choice)>;
    // Whether a subscription's limit is used up by its latest readings; asked on the
    // requesting thread before every request.
    using ExhaustedTest = std::function<bool(Choice)>;

    SubscriptionProvider(Choice preferred, std::shared_ptr<AIProvider> primary, std::shared_ptr<AIProvider> fallback,
                         bool automatic, SwitchedCallback switched, ExhaustedTest isExhausted);

    static Choice other(Choice choice);

    // What the set-up compares before it rebuilds: the primary's choice and the fallback switch.
    Choice preferred() const { return m_preferred; }
    bool automatic() const { return m_automatic; }
    // The rule an exhausted test applies to one subscription's readings: some reading at
    // 100 % or more whose reset lies ahead and that was captured at most 600 s before `now`
    // (and not after it). Without readings (Codex has none yet) it is never used up.
    static bool readingsExhausted(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now);

    ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop) override;
    QString complete(const QString& prompt, const QString& model, std::stop_token stop) override;
    // Pre-check only: a limit failure of the primary is not moved to the fallback.
    QString completeIn(const QString& path, const QString& prompt, const QString& model, std::stop_token stop) override;
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override;
    bool searchesWeb() const override { return true; }
    std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                         std::stop_token stop) override;
    std::optional<DemandVerdict> demandVerdict(const QString& projectPath, const std::optional<QString>& tasteAnchors,
                                               const QString& model, std::stop_token stop) override;
    std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                           std::stop_token stop) override;

private:
    template <typename T>
    T run(const std::function<T(AIProvider&)>& body, const std::stop_token& stop);
    // The pre-check: the fallback when the readings say the primary is used up; throws when
    // both are; the primary otherwise.
    AIProvider& preChecked();

    const Choice m_preferred;
    const bool m_automatic;
    const std::shared_ptr<AIProvider> m_primary;
    const std::shared_ptr<AIProvider> m_fallback;
    const SwitchedCallback m_switched;
    const ExhaustedTest m_isExhausted;
};

template <>
struct EnumText<SubscriptionProvider::Choice> {
    static constexpr std::pair<SubscriptionProvider::Choice, const char*> values[] = {
        {SubscriptionProvider::Choice::claude, "claude"}, {SubscriptionProvider::Choice::codex, "codex"}};
};

} // namespace tavrin
