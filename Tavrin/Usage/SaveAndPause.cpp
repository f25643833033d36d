/*
 * Keeps three things in step: the signal files, the pauseSignals map in the usage state and the
 * delivery markers. load() fills the map from the files; send(), clear() and withdraw() change the
 * files first and then set the map as a whole. send() and clear() also sweep the markers
 * afterwards, sparing the ids that m_projectPauses returns.
 */
#include "Tavrin/Usage/SaveAndPause.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageLog.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/AtomicFile.h"
#include "common/Formatters.h"

namespace tavrin {

SaveAndPause::SaveAndPause(UsageStore& usage) : m_usage(usage)
{
}

void SaveAndPause::load(const QDateTime& now)
{
    std::map<PauseSignal::Tool, PauseSignal> recorded;
    for (PauseSignal::Tool tool : PauseSignal::allTools) {
        const std::optional<QByteArray> bytes = files::readAll(PauseSignal::filePath(tool), files::cap::settings);
        const std::optional<PauseSignal> signal = bytes ? PauseSignal::decode(*bytes) : std::nullopt;
        // An expired or unreadable signal is not recorded, but its file stays where it is.
        if (signal && signal->until > now)
            recorded.emplace(tool, *signal);
    }
    m_usage.set(&UsageState::pauseSignals, std::move(recorded));
}

std::optional<QDateTime> SaveAndPause::worstReset(PauseSignal::Tool tool) const
{
    const auto& limits = tool == PauseSignal::Tool::codex ? m_usage.state().codexLimits : m_usage.state().claudeLimits;
    const auto worst = limits ? limits->worst() : std::nullopt;
    return worst ? std::optional(worst->resetsAt) : std::nullopt;
}

void SaveAndPause::send(const std::vector<PauseSignal::Tool>& tools, std::optional<double> minutes,
                        std::optional<QDateTime> resetsAt, const QDateTime& now)
{
    // Starts from what is recorded, so tools not in `tools`, and those whose write fails, keep
    // their earlier signal.
    std::map<PauseSignal::Tool, PauseSignal> recorded = m_usage.state().pauseSignals;
    const QString userName = m_usage.store().state().config.userNameOrAccount();
    for (PauseSignal::Tool tool : tools) {
        const QString name = PauseSignal::displayName(tool);
        // Without a given reset time each tool gets that of its own worst limit, so one send to
        // both can name two different times.
        const PauseSignal signal = PauseSignal::make(tool, minutes, resetsAt ? resetsAt : worstReset(tool), now,
                                                     userName);
        const Result<void> written = signal.write(PauseSignal::filePath(tool));
        if (!written) {
            // The sessions would never see the pause: the user is told.
            m_usage.store().reportFailure(
                lcUsage(), QStringLiteral("Save and Pause (%1): not written (%2)").arg(name, written.error()), {},
                QtCriticalMsg);
            continue;
        }
        recorded[tool] = signal;
        qCInfo(lcUsage).noquote() << QStringLiteral("Save and Pause to all %1 sessions (until %2)")
                                         .arg(name, formatters::shortTime(signal.until));
    }
    QSet<QString> keeping = m_projectPauses(now);
    // Collected before the map is moved away below. Signals of tools not sent to now are included,
    // or their markers would go and a session could get the same note again.
    for (const auto& [tool, signal] : recorded)
        keeping.insert(signal.id);
    m_usage.set(&UsageState::pauseSignals, std::move(recorded));
    PauseSignal::clearSeen(keeping);
}

void SaveAndPause::clear(const QDateTime& now)
{
    // Both files go even when the state records no signal, as load() may have passed one over.
    for (PauseSignal::Tool tool : PauseSignal::allTools)
        PauseSignal::clear(PauseSignal::filePath(tool));
    m_usage.set(&UsageState::pauseSignals, {});
    PauseSignal::clearSeen(m_projectPauses(now));
}

void SaveAndPause::withdraw(PauseSignal::Tool tool)
{
    std::map<PauseSignal::Tool, PauseSignal> recorded = m_usage.state().pauseSignals;
    // A tool without a recorded signal changes nothing, not even its file.
    if (!recorded.erase(tool))
        return;
    PauseSignal::clear(PauseSignal::filePath(tool));
    m_usage.set(&UsageState::pauseSignals, std::move(recorded));
}

} // namespace tavrin
