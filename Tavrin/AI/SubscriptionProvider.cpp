/*
 * Routes each request to one of two back ends. preChecked picks the first from the limit readings;
 * run adds a second attempt on the fallback when the primary fails with a used-up limit. The
 * requests with a retry wrap their call in a lambda, so that run can repeat it on the other back
 * end. No outcome is remembered between requests. The primary must not be null; the fallback and
 * the switch callback may be.
 */
#include "Tavrin/AI/SubscriptionProvider.h"

#include "Tavrin/AI/SubscriptionLimit.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

namespace tavrin {

namespace {

// Older readings are ignored, as they may no longer describe the current usage.
constexpr qint64 freshReadingSeconds = 600;

} // namespace

SubscriptionProvider::SubscriptionProvider(Choice preferred, std::shared_ptr<AIProvider> primary,
                                           std::shared_ptr<AIProvider> fallback, bool automatic,
                                           SwitchedCallback switched, ExhaustedTest isExhausted)
    : m_preferred(preferred),
      m_automatic(automatic),
      m_primary(std::move(primary)),
      m_fallback(std::move(fallback)),
      m_switched(std::move(switched)),
      m_isExhausted(std::move(isExhausted))
{
}

SubscriptionProvider::Choice SubscriptionProvider::other(Choice choice)
{
    return choice == Choice::claude ? Choice::codex : Choice::claude;
}

bool SubscriptionProvider::readingsExhausted(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now)
{
    if (!limits)
        return false;
    // One used-up reading is enough, whatever the others say.
    for (const auto& reading : limits->readings) {
        const qint64 age = reading.capturedAt.secsTo(now);
        // 100 % captured 600 s ago with the reset still ahead counts; at 601 s it does not. A
        // negative age means a capture time after `now`.
        if (reading.percent >= 100 && reading.resetsAt > now && age >= 0 && age <= freshReadingSeconds)
            return true;
    }
    return false;
}

AIProvider& SubscriptionProvider::preChecked()
{
    // The test comes last, so it is not asked when there is nowhere to move to.
    if (!m_automatic || !m_fallback || !m_isExhausted(m_preferred))
        return *m_primary;
    // Checked before the callback, so no switch is announced when the request is refused.
    if (m_isExhausted(other(m_preferred)))
        throw AIProviderError::bothSubscriptionsExhausted();
    if (m_switched)
        m_switched(m_preferred, other(m_preferred));
    return *m_fallback;
}

// The body can run twice, so it must not move from what it captures.
template <typename T>
T SubscriptionProvider::run(const std::function<T(AIProvider&)>& body, const std::stop_token& stop)
{
    AIProvider& first = preChecked();
    // Already on the fallback: its failure goes straight to the caller, with no way back to the
    // primary.
    if (&first != m_primary.get())
        return body(first);
    try {
        return body(first);
    } catch (const std::exception& error) {
        // A cancelled run is not started again, and other failures are not retried. The readings
        // of the other subscription are asked last; the bare throw keeps the primary's error and
        // its type.
        if (stop.stop_requested() || !SubscriptionLimit::isExhausted(error) || !m_fallback
            || m_isExhausted(other(m_preferred)))
            throw;
    }
    if (m_switched)
        m_switched(m_preferred, other(m_preferred));
    // Outside the try block, so a failure of the fallback reaches the caller unchanged.
    return body(*m_fallback);
}

ReEntryReport SubscriptionProvider::analyze(const AnalysisInput& input, const QString& model, bool deep,
                                            std::stop_token stop)
{
    return run<ReEntryReport>([&](AIProvider& provider) { return provider.analyze(input, model, deep, stop); }, stop);
}

QString SubscriptionProvider::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    return run<QString>([&](AIProvider& provider) { return provider.complete(prompt, model, stop); }, stop);
}

QString SubscriptionProvider::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    return run<QString>([&](AIProvider& provider) { return provider.research(prompt, model, stop); }, stop);
}

QString SubscriptionProvider::completeIn(const QString& path, const QString& prompt, const QString& model,
                                         std::stop_token stop)
{
    // Goes around run, so the prompt is never carried out a second time in the folder.
    return preChecked().completeIn(path, prompt, model, stop);
}

std::vector<Capability> SubscriptionProvider::capabilities(const QString&, const QString&, std::stop_token)
{
    // Asks neither back end and so uses up no limit.
    return {};
}

std::optional<DemandVerdict> SubscriptionProvider::demandVerdict(const QString& projectPath,
                                                                 const std::optional<QString>& tasteAnchors,
                                                                 const QString& model, std::stop_token stop)
{
    return run<std::optional<DemandVerdict>>(
        [&](AIProvider& provider) { return provider.demandVerdict(projectPath, tasteAnchors, model, stop); }, stop);
}

std::optional<ImplementationAudit> SubscriptionProvider::implementationAudit(const QString& projectPath,
                                                                             const QString& model, std::stop_token stop)
{
    return run<std::optional<ImplementationAudit>>(
        [&](AIProvider& provider) { return provider.implementationAudit(projectPath, model, stop); }, stop);
}

} // namespace tavrin
