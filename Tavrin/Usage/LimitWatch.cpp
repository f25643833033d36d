/*
 * Reads both tools' limits off the GUI thread, publishes them in the store and then feeds them
 * through an ordered list of stages, one tool after the other. The stages are coroutines awaited
 * one by one, so a later stage can rely on what an earlier one of the same run has finished. The
 * sample trails filled on the way also serve the pace query between refreshes. After each await
 * the store is checked first, since the watch must not be used once the store has gone.
 */
#include "Tavrin/Usage/LimitWatch.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/CodexLimits.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

LimitWatch::Sources LimitWatch::defaultSources()
{
    return {.claude = [](const QDateTime& now) { return ClaudeUsage::readLimits(now); },
            .codex =
                [](const QDateTime& now) {
                    return ClaudeUsage::readCodexLimits(locations::homeDir() + QStringLiteral("/.codex/sessions"), now);
                }};
}

// The reset check is handed the notices, the pause and the free resets, so those members must stay
// declared before it. Adding the two stages here puts them ahead of any that a feature appends
// later.
LimitWatch::LimitWatch(UsageStore& usage, Sources sources)
    : m_usage(usage),
      m_sources(std::move(sources)),
      m_pause(usage),
      m_notices(usage),
      m_freeResets(usage, [&usage] { return usage.store().now(); }),
      m_resetCheck(usage, m_notices, m_pause, m_freeResets)
{
    addStage(QStringLiteral("checkLimitResets"), [this](ClaudeUsage::Limits limits, QString tool, QDateTime now) {
        return m_resetCheck.check(std::move(limits), std::move(tool), std::move(now));
    });
    addStage(QStringLiteral("recordSamples"),
             [this](ClaudeUsage::Limits limits, QString tool, QDateTime now) -> QCoro::Task<> {
                 ClaudeUsage::recordSamples(m_samples, limits, tool, now);
                 co_return;
             });
}

void LimitWatch::addStage(const QString& name, Stage stage)
{
    m_stages.push_back({name, std::move(stage)});
}

QStringList LimitWatch::stageNames() const
{
    QStringList names;
    for (const NamedStage& stage : m_stages)
        names << stage.name;
    return names;
}

std::vector<ClaudeUsage::Sample> LimitWatch::trail(const ClaudeUsage::Reading& reading, const QString& tool) const
{
    return m_samples.value(ClaudeUsage::sampleKey(reading, tool));
}

// Without a five-hour reading, or with a trail too short for a forecast, the estimate is absent
// and the pace rests on the shares alone.
std::optional<ClaudeUsage::PaceReading>
LimitWatch::pace(const QString& tool, const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now) const
{
    const std::optional<ClaudeUsage::Limits>& chosen = limits
        ? limits
        : (tool == codex ? m_usage.state().codexLimits : m_usage.state().claudeLimits);
    if (!chosen)
        return std::nullopt;
    const std::optional<ClaudeUsage::Reading> fiveHour = chosen->reading(ClaudeUsage::Window::fiveHour);
    const std::optional<double> eta = fiveHour ? ClaudeUsage::minutesToLimit(trail(*fiveHour, tool), now)
                                               : std::nullopt;
    return ClaudeUsage::pace(*chosen, eta, now);
}

bool LimitWatch::claudeLimitTight() const
{
    const WibbeltConfig& config = m_usage.store().state().config;
    const auto& limits = m_usage.state().claudeLimits;
    const auto worst = limits ? limits->worst() : std::nullopt;
    return config.maintenance.enabled && config.aiProvider == QStringLiteral("claude") && !config.subscriptionFallback
        && worst && worst->percent >= 90;
}

// Due on the first call, and again from exactly 300 seconds after the last read started.
bool LimitWatch::codexDue(const QDateTime& now, bool force) const
{
    return force || !m_codexReadAt || m_codexReadAt->secsTo(now) >= codexReadSpacingSeconds;
}

QCoro::Task<> LimitWatch::refresh(QDateTime now, bool force)
{
    QPointer<UsageStore> usage(&m_usage);
    // The lambda copies the reader and the time, so the pool thread does not reach into this
    // object.
    auto readClaude = [read = m_sources.claude, now] { return read(now); };
    std::optional<ClaudeUsage::Limits> claudeLimits = co_await runOnIoPool(std::move(readClaude));
    if (!usage)
        co_return;
    // A read that found nothing overwrites the old value with an absent one, and the pipeline
    // below then skips the tool.
    m_usage.set(&UsageState::claudeLimits, std::move(claudeLimits));

    if (codexDue(now, force)) {
        m_codexReadAt = now; // before the read, so that an overlapping refresh does not read too
        auto readCodex = [read = m_sources.codex, now] { return read(now); };
        std::optional<ClaudeUsage::Limits> codexLimits = co_await runOnIoPool(std::move(readCodex));
        if (!usage)
            co_return;
        m_usage.set(&UsageState::codexLimits, std::move(codexLimits));
    }

    co_await runPipeline(m_usage.state().claudeLimits, claude, now);
    if (!usage)
        co_return;
    // Runs even when Codex was not read this time, on the readings the store still holds.
    co_await runPipeline(m_usage.state().codexLimits, codex, now);
}

QCoro::Task<> LimitWatch::runPipeline(std::optional<ClaudeUsage::Limits> limits, QString tool, QDateTime now)
{
    if (!limits)
        co_return;
    QPointer<UsageStore> usage(&m_usage);
    // By position: a stage added while the pipeline runs joins at the next refresh.
    const size_t count = m_stages.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, because a stage added during the await may move the vector's elements, while a
        // coroutine lambda reads its captures from the function object until it finishes.
        const Stage stage = m_stages[i].stage;
        co_await stage(*limits, tool, now);
        if (!usage)
            co_return;
    }
}

} // namespace tavrin
