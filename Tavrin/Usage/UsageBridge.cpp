/*
 * Gives the usage slice of the store two ways out: named actions that change or refresh it, and
 * text values written into a snapshot. An action looks the slice up when it runs, takes what it
 * needs from the parameters and answers with a short result. The snapshot side only reads, and
 * uses one moment for limits, resets and waiting sessions so that their values fit together. A
 * limit or token value that is not known is written as the absent text.
 */
#include "Tavrin/Usage/UsageBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWarnings.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/WeekForecast.h"
#include "common/Dates.h"

#include <algorithm>

namespace tavrin::UsageBridge {

namespace {

using Parameters = BridgeAction::Parameters;
using Snapshot = QMap<QString, QString>;
namespace text = SnapshotText;

constexpr double defaultResetDays = 30;

QString toolOf(const Parameters& parameters)
{
    return ActionParameters::text(parameters, QStringLiteral("tool")).value_or(LimitWatch::claude);
}

ActionResult savedResetAdd(UsageStore& usage, const Parameters& parameters)
{
    // When no number comes out of the parameter, 30 days apply. Fractions count: 0.5 days become
    // 43200 seconds, added to the store's own time.
    const double days = ActionParameters::decimal(ActionParameters::text(parameters, QStringLiteral("days")))
                            .value_or(defaultResetDays);
    const qint64 seconds = qint64(days * 86400);
    usage.limitWatch().freeResets().add(toolOf(parameters), usage.store().now().addSecs(seconds));
    return ActionResult::ok(QStringLiteral("savedResetAdd"));
}

ActionResult savedResetUsed(UsageStore& usage, const Parameters& parameters)
{
    FreeResets& free = usage.limitWatch().freeResets();
    // Only resets still live at the store's time can be used up, and one call marks one of them,
    // the first in the list; with none left the action fails and changes nothing.
    const std::vector<SavedReset> live = free.live(toolOf(parameters), usage.store().now());
    if (live.empty())
        return ActionResult::failed(QStringLiteral("no free reset"));
    free.markUsed(live.front().id);
    return ActionResult::ok(QStringLiteral("savedResetUsed"));
}

ActionResult claudeUsageRefresh(UsageStore& usage, const Parameters&)
{
    // The result is given without waiting for an outcome, so ok does not mean that new values have
    // arrived.
    usage.refreshClaudeLimitsAndTokens(); // runs on by itself
    return ActionResult::ok(QStringLiteral("claude usage refresh started"));
}

ActionResult sessionsScan(UsageStore& usage, const Parameters&)
{
    usage.refreshClaudeSessions();
    return ActionResult::ok(QString::number(usage.state().claudeSessions.size()) + QStringLiteral(" sessions"));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The actions outlive this call, so they copy the pointer instead of referring to a local; the
    // store itself must live as long as they do.
    WibbeltStore* reached = &store;
    auto now = [reached](ActionClass actionClass, ActionResult (*run)(UsageStore&, const Parameters&)) {
        return BridgeAction::now(actionClass, [reached, run](const Parameters& parameters) {
            return run(reached->slice<UsageStore>(), parameters);
        });
    };
    // The free resets are what the user noted.
    return {{QStringLiteral("savedResetAdd"), now(ActionClass::changesData, savedResetAdd)},
            {QStringLiteral("savedResetUsed"), now(ActionClass::changesData, savedResetUsed)},
            {QStringLiteral("claudeUsageRefresh"), now(ActionClass::reads, claudeUsageRefresh)},
            {QStringLiteral("sessionsScan"), now(ActionClass::reads, sessionsScan)}};
}

void agentLimits(Snapshot& s, const UsageStore& usage, const QDateTime& now)
{
    const UsageState& state = usage.state();
    // Absent both when there are no limits yet and when they lack a reading for this window.
    auto percent = [&](ClaudeUsage::Window window) {
        const auto reading = state.claudeLimits ? state.claudeLimits->reading(window) : std::nullopt;
        return reading ? text::share(reading->percent) : text::absent;
    };
    s[QStringLiteral("claude.five_hour")] = percent(ClaudeUsage::Window::fiveHour);
    s[QStringLiteral("claude.seven_day")] = percent(ClaudeUsage::Window::sevenDay);
    // The share of the worst reading is followed by the name of its window; any window but the
    // seven-day one is written as five_hour.
    const auto worst = state.codexLimits ? state.codexLimits->worst() : std::nullopt;
    s[QStringLiteral("codex.limit")] = worst ? text::share(worst->percent) + u' '
            + (worst->window == ClaudeUsage::Window::sevenDay ? QStringLiteral("seven_day")
                                                              : QStringLiteral("five_hour"))
                                             : text::absent;
    s[QStringLiteral("claude.tight")] = text::truth(usage.limitWatch().claudeLimitTight());

    // The free resets still to use and the tools that were reset early since launch.
    QStringList saved;
    // Asks for Claude's resets alone, so one noted for another tool is not listed. With none live
    // the value is an empty text, not the absent one.
    for (const SavedReset& reset : usage.limitWatch().freeResets().live(LimitWatch::claude, now))
        saved << text::date(reset.expiresAt);
    s[QStringLiteral("resets.saved")] = saved.join(u',');
    QStringList early;
    for (const auto& [tool, event] : state.earlyResets)
        early << tool;
    s[QStringLiteral("resets.early")] = early.join(u',');

    // How each week is likely to end, as the limit pages say it.
    const LimitWarnings* warnings = usage.limitWarnings();
    // Without warnings the forecast is made as if there were no quota to spare; Codex gets the
    // same false below.
    const bool pullsForward = warnings && warnings->claudeQuotaToSpare(now);
    s[QStringLiteral("claude.outlook")] =
        ClaudeUsage::weekForecast(state.claudeLimits, LimitWatch::claude, pullsForward, now).value_or(text::absent);
    s[QStringLiteral("codex.outlook")] =
        ClaudeUsage::weekForecast(state.codexLimits, LimitWatch::codex, false, now).value_or(text::absent);
}

// Claude Code's counted tokens (cache reads left out) and today's busiest project.
void tokenUse(Snapshot& s, const UsageState& state)
{
    const std::optional<ClaudeUsage::Summary>& summary = state.claudeTokens;
    s[QStringLiteral("claude.tokensToday")] = summary ? text::number(summary->today.counted()) : text::absent;
    s[QStringLiteral("claude.tokensFiveHours")] = summary ? text::number(summary->lastFiveHours.counted())
                                                          : text::absent;
    // Relies on summarize having sorted the projects by counted sum. The list is empty when no
    // message falls on today, for example just after midnight, although the five-hour sum may be
    // above zero.
    s[QStringLiteral("claude.topProject")] = summary && !summary->byProject.empty() ? summary->byProject.front().name
                                                                                    : text::absent;
}

// The running Claude Code sessions, those waiting ten minutes or more, and the peeks with an answer.
void agentSessions(Snapshot& s, const UsageStore& usage, const QDateTime& now)
{
    QStringList sessions;
    for (const ClaudeSession& session : usage.state().claudeSessions)
        sessions << session.name + u':' + ClaudeSession::statusText(session.status);
    s[QStringLiteral("sessions.list")] = sessions.join(QStringLiteral(" | "));
    s[QStringLiteral("sessions.waiting")] = text::number(qint64(usage.sessionsWaiting(10, now).size()));
    const auto& peeks = usage.state().sessionPeeks;
    s[QStringLiteral("sessions.peeks")] = text::number(qint64(std::count_if(
        peeks.cbegin(), peeks.cend(), [](const SessionPeek& peek) { return peek.lastAnswer.has_value(); })));
}

// The keys come with the usage slice.
void writeKeys(Snapshot& snapshot, const WibbeltStore& store, const QDateTime& now)
{
    // Without the slice no key is written at all, which differs from a key that holds the absent
    // text.
    const auto* usage = store.findSlice<UsageStore>();
    if (!usage)
        return;
    agentLimits(snapshot, *usage, now);
    tokenUse(snapshot, usage->state());
    agentSessions(snapshot, *usage, now);
}

} // namespace

} // namespace tavrin::UsageBridge

namespace tavrin {

// Both functions get the store as an argument, so this object can be built before a store exists.
const BridgeFeature usageBridge{&UsageBridge::all, &UsageBridge::writeKeys};

} // namespace tavrin
