/*
 * Turns the store's readings into the values that fill a situational hint's text.
 * Inputs::ofStore() gathers what is known at the store's current time, and values() picks one
 * judge by the situation's name. The judges look at the Inputs alone, so they work without a
 * store. An empty optional means the situation does not hold; a map means it does and carries the
 * placeholders' values.
 */
#include "Tavrin/Help/HelpSituation.h"

#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::HelpSituation {

namespace {

using Values = QMap<QString, QString>;

constexpr qint64 gigabyte = 1'000'000'000;

std::optional<Values> runningServers(const Inputs& inputs)
{
    if (!inputs.running || inputs.running->servers.empty())
        return std::nullopt;
    return Values{{QStringLiteral("count"), QString::number(inputs.running->servers.size())}};
}

std::optional<Values> diskTight(const Inputs& inputs)
{
    // A report without a level counts as ok and gives no hint.
    if (!inputs.disk || inputs.disk->level.value_or(PanelLevel::ok) == PanelLevel::ok)
        return std::nullopt;
    const std::optional<PanelVolume>& worst = inputs.disk->worst;
    const qint64 reclaimable = inputs.disk->reclaimable;
    // A total below 1 would break the division below, and with less than one gigabyte to win back
    // the whole number under "gb" would read 0.
    if (!worst || worst->total < 1 || reclaimable < gigabyte)
        return std::nullopt;
    // Multiplying before dividing keeps the integer result useful: total 300 and free 40 give
    // 26000 / 300 = 86, the fraction dropped, where 260 / 300 would be 0.
    const qint64 percent = (worst->total - worst->free) * 100 / worst->total;
    return Values{{QStringLiteral("percent"), QString::number(percent)},
                  {QStringLiteral("gb"), QString::number(reclaimable / gigabyte)}};
}

std::optional<Values> limitHigh(const Inputs& inputs)
{
    std::optional<std::pair<QString, double>> highest;
    const auto consider = [&highest](const QString& tool, const std::optional<ClaudeUsage::Limits>& limits) {
        const auto worst = limits ? limits->worst() : std::nullopt;
        // A later tool takes over only when strictly higher, so Claude wins a tie.
        if (worst && (!highest || worst->percent > highest->second))
            highest = std::pair(tool, worst->percent);
    };
    consider(QStringLiteral("Claude"), inputs.claudeLimits);
    consider(QStringLiteral("Codex"), inputs.codexLimits);
    // The unrounded value is compared, so 79.9 gives no hint and 80.0 does.
    if (!highest || highest->second < 80)
        return std::nullopt;
    return Values{{QStringLiteral("tool"), highest->first},
                  {QStringLiteral("percent"), ClaudeUsage::wholePercent(highest->second)}};
}

} // namespace

Inputs Inputs::ofStore(const WibbeltStore& store)
{
    Inputs inputs;
    if (const RunningReading* work = ProjectReadModel::find<RunningReading>(store))
        inputs.running = work->running();
    const PanelReading& panel = panelReading(store);
    // Without a measurement there is no report to judge.
    if (PanelStorage storage = panel.storage.read(store.now()); storage.level)
        inputs.disk = std::move(storage);
    const PanelLimits limits = panel.limits.read(store.now());
    inputs.claudeLimits = limits.claude;
    inputs.codexLimits = limits.codex;
    return inputs;
}

std::optional<Values> values(const QString& situation, const Inputs& inputs)
{
    if (situation == QLatin1String("running.servers"))
        return runningServers(inputs);
    if (situation == QLatin1String("disk.tight"))
        return diskTight(inputs);
    if (situation == QLatin1String("limit.high"))
        return limitHigh(inputs);
    return std::nullopt;
}

} // namespace tavrin::HelpSituation
