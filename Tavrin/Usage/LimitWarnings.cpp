/*
 * Turns fresh limit readings into three kinds of message, each worked out by its own stage of the
 * limit pipeline. A stage decides what is due, has the keys remembered, and only then posts and
 * awaits. That order matters because refreshes may overlap at an await, and the second one must
 * already find the key among those sent. The sent keys live in the store's configuration, so this
 * object itself holds just the store and a clock.
 */
#include "Tavrin/Usage/LimitWarnings.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitAlerts.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageLog.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <cmath>

namespace tavrin {

namespace {

// An early warning is for a window that fills within the hour and is not nearly full already.
constexpr double forecastMinutes = 60;
constexpr double forecastBelowPercent = 95;

void logInfo(const QString& text)
{
    WibbeltLogger::write(lcUsage(), QtInfoMsg, text);
}

QString described(const ClaudeUsage::LimitNotice& notice)
{
    return notice.title + QStringLiteral(" — ") + notice.body;
}

} // namespace

// Stages run in the order they are added, so the forecast finds the sample that the watch's own
// stage recorded earlier in the same run.
LimitWarnings::LimitWarnings(UsageStore& usage, Clock clock, QObject* parent)
    : QObject(parent), m_usage(usage), m_clock(std::move(clock))
{
    LimitWatch& watch = m_usage.limitWatch();
    watch.addStage(QStringLiteral("maybeForecast"), [this](ClaudeUsage::Limits limits, QString tool, QDateTime now) {
        return maybeForecast(std::move(limits), std::move(tool), std::move(now));
    });
    watch.addStage(QStringLiteral("maybeOutlook"), [this](ClaudeUsage::Limits limits, QString tool, QDateTime now) {
        return maybeOutlook(std::move(limits), std::move(tool), std::move(now));
    });
    watch.addStage(QStringLiteral("maybeAlert"), [this](ClaudeUsage::Limits limits, QString tool, QDateTime now) {
        return maybeAlert(std::move(limits), std::move(tool), std::move(now));
    });
}

LimitNotices& LimitWarnings::notices() const
{
    return m_usage.limitWatch().notices();
}

bool LimitWarnings::wasSent(const QString& key) const
{
    return m_usage.store().state().config.claudeLimitAlertsSent.contains(key);
}

// After the await this touches only its own by-value parameters, so it can still finish and log
// when the object has gone meanwhile.
QCoro::Task<> LimitWarnings::show(ClaudeUsage::LimitNotice notice, QString tool, QString what)
{
    QCoro::Task<Result<quint32>> posting = notices().post(notice.title, notice.body);
    const Result<quint32> outcome = co_await posting;
    if (!outcome)
        logInfo(tool + what + QStringLiteral(": no notification (") + outcome.error() + u')');
}

QCoro::Task<> LimitWarnings::maybeForecast(ClaudeUsage::Limits limits, QString tool, QDateTime now)
{
    // The object may be destroyed while a notice is being posted. `self` is null then, and the
    // loop must end before it touches a member again.
    QPointer self(this);
    bool paused = false;
    for (const ClaudeUsage::Reading& reading : limits.readings) {
        const std::optional<double> minutes = ClaudeUsage::minutesToLimit(m_usage.limitWatch().trail(reading, tool),
                                                                          now);
        // A window that resets first does not fill: at 14:00 with 45 minutes to go and a reset at
        // 14:30, the projected 14:45 comes too late and nothing is sent.
        if (reading.percent >= forecastBelowPercent || !minutes || *minutes > forecastMinutes
            || now.addMSecs(std::llround(*minutes * 60000)) >= reading.resetsAt)
            continue;
        const QString key = ClaudeUsage::forecastKey(reading, tool);
        if (wasSent(key))
            continue;
        // Remembered even while notices are off, so this warning does not turn up later once they
        // are on. The log line and the pause below do not depend on that setting.
        notices().remember({key});
        const ClaudeUsage::LimitNotice notice = ClaudeUsage::forecastMessage(reading, *minutes, tool, now);
        if (notices().enabled()) {
            const QString kind = QStringLiteral(" limit early warning");
            co_await show(notice, tool, kind);
            if (!self)
                co_return;
        }
        logInfo(tool + QStringLiteral(" limit early warning: ") + described(notice));
        // One pause per run is enough: it covers all of the tool's sessions.
        if (m_usage.store().state().config.pauseSignalOnForecast && !paused) {
            paused = true;
            // Every name other than Codex counts as Claude here.
            const PauseSignal::Tool agent = tool == u"Codex" ? PauseSignal::Tool::codex : PauseSignal::Tool::claude;
            // Posting may have taken a while, so the pause carries a fresh clock reading and not
            // the time of the refresh.
            m_usage.limitWatch().pause().send({agent}, *minutes, reading.resetsAt, m_clock());
        }
    }
}

QCoro::Task<> LimitWarnings::maybeOutlook(ClaudeUsage::Limits limits, QString tool, QDateTime now)
{
    const std::optional<ClaudeUsage::Reading> week = limits.reading(ClaudeUsage::Window::sevenDay);
    const std::optional<ClaudeUsage::Outlook> outlook = week ? ClaudeUsage::weekOutlook(*week, now) : std::nullopt;
    if (!outlook)
        co_return;
    // The key takes in the outlook as well as the reading, so it can be formed only once there is
    // a verdict.
    const QString key = ClaudeUsage::outlookKey(*week, *outlook, tool);
    if (wasSent(key))
        co_return;
    notices().remember({key});
    const bool pullsForward = tool == u"Claude" && claudeQuotaToSpare(now);
    const ClaudeUsage::LimitNotice notice = ClaudeUsage::outlookMessage(*week, *outlook, tool, pullsForward, now);
    // Logged before the post, unlike in the other stages, so no member is needed once the await
    // returns and no guard on the object's life is kept.
    logInfo(tool + QStringLiteral(" week forecast: ") + described(notice));
    if (notices().enabled()) {
        const QString kind = QStringLiteral(" week forecast");
        co_await show(notice, tool, kind);
    }
}

QCoro::Task<> LimitWarnings::maybeAlert(ClaudeUsage::Limits limits, QString tool, QDateTime now)
{
    // Not even decided while notices are off, so a threshold still crossed shows once they are on.
    if (!notices().enabled())
        co_return;
    const std::vector<ClaudeUsage::DueAlert> due = ClaudeUsage::dueAlerts(
        limits, m_usage.store().state().config.claudeLimitAlertsSent, tool);
    if (due.empty())
        co_return;
    QStringList keys;
    for (const ClaudeUsage::DueAlert& alert : due)
        keys << alert.key;
    // All keys go in before the first await, so an overlapping run does not post the later alerts
    // of this list a second time.
    notices().remember(keys);
    QPointer self(this);
    for (const ClaudeUsage::DueAlert& alert : due) {
        const ClaudeUsage::LimitNotice notice = ClaudeUsage::message(alert.reading, tool, now);
        const QString kind = QStringLiteral(" limit");
        co_await show(notice, tool, kind);
        if (!self)
            co_return;
        logInfo(tool + QStringLiteral(" limit: ") + described(notice));
    }
}

// Judges the Claude limits held in the store, not those handed to a stage. Without limits, a
// weekly reading or an outlook the answer is no, so missing data does not pull work forward.
bool LimitWarnings::claudeQuotaToSpare(const QDateTime& now) const
{
    const WibbeltConfig& config = m_usage.store().state().config;
    const std::optional<ClaudeUsage::Limits>& limits = m_usage.state().claudeLimits;
    if (!config.maintenance.enabled || config.aiProvider != u"claude" || !limits)
        return false;
    const std::optional<ClaudeUsage::Reading> week = limits->reading(ClaudeUsage::Window::sevenDay);
    const std::optional<ClaudeUsage::Outlook> outlook = week ? ClaudeUsage::weekOutlook(*week, now) : std::nullopt;
    return outlook && outlook->kind == ClaudeUsage::Outlook::Kind::spare;
}

} // namespace tavrin
