#include "Tavrin/Store/LimitNotices.h"

#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/Store/LimitWatch.h"
#include "Tavrin/Store/PostNotification.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitAlerts.h"
#include "Tavrin/Usage/UsageLog.h"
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

LimitNotices::LimitNotices(WibbeltStore& store, NotificationCenter& notifications, Clock clock, QObject* parent)
    : QObject(parent), m_store(store), m_notifications(notifications), m_clock(std::move(clock))
{
    LimitWatch& watch = m_store.limitWatch();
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

bool LimitNotices::wasSent(const QString& key) const
{
    return m_store.state().config.claudeLimitAlertsSent.contains(key);
}

void LimitNotices::remember(const QStringList& keys)
{
    m_store.changeConfig([&keys](WibbeltConfig& config) {
        config.claudeLimitAlertsSent = ClaudeUsage::withSentKeys(config.claudeLimitAlertsSent, keys);
    });
    m_store.saveConfig();
}

QCoro::Task<> LimitNotices::show(ClaudeUsage::LimitNotice notice, QString tool, QString what)
{
    QCoro::Task<Result<quint32>> posting = postNotification(m_notifications, {notice.title, notice.body, {}});
    const Result<quint32> outcome = co_await posting;
    if (!outcome)
        logInfo(tool + what + QStringLiteral(": no notification (") + outcome.error() + u')');
}

QCoro::Task<> LimitNotices::maybeForecast(ClaudeUsage::Limits limits, QString tool, QDateTime now)
{
    QPointer self(this);
    bool paused = false;
    for (const ClaudeUsage::Reading& reading : limits.readings) {
        const std::optional<double> minutes = ClaudeUsage::minutesToLimit(m_store.limitWatch().trail(reading, tool),
                                                                          now);
        if (reading.percent >= forecastBelowPercent || !minutes || *minutes > forecastMinutes
            || now.addMSecs(std::llround(*minutes * 60000)) >= reading.resetsAt)
            continue;
        const QString key = ClaudeUsage::forecastKey(reading, tool);
        if (wasSent(key))
            continue;
        remember({key});
        const ClaudeUsage::LimitNotice notice = ClaudeUsage::forecastMessage(reading, *minutes, tool, now);
        if (m_store.state().config.loadHintsEnabled) {
            co_await show(notice, tool, QStringLiteral(" limit early warning"));
            if (!self)
                co_return;
        }
        logInfo(tool + QStringLiteral(" limit early warning: ") + described(notice));
        // One pause per run is enough: it covers all of the tool's sessions.
        if (m_store.state().config.pauseSignalOnForecast && !paused) {
            paused = true;
            if (m_pause)
                m_pause(tool == u"Codex" ? QStringLiteral("codex") : QStringLiteral("claude"), *minutes,
                        reading.resetsAt, m_clock());
        }
    }
}

QCoro::Task<> LimitNotices::maybeOutlook(ClaudeUsage::Limits limits, QString tool, QDateTime now)
{
    const std::optional<ClaudeUsage::Reading> week = limits.reading(ClaudeUsage::Window::sevenDay);
    const std::optional<ClaudeUsage::Outlook> outlook = week ? ClaudeUsage::weekOutlook(*week, now) : std::nullopt;
    if (!outlook)
        co_return;
    const QString key = ClaudeUsage::outlookKey(*week, *outlook, tool);
    if (wasSent(key))
        co_return;
    remember({key});
    const bool pullsForward = tool == u"Claude" && claudeQuotaToSpare(now);
    const ClaudeUsage::LimitNotice notice = ClaudeUsage::outlookMessage(*week, *outlook, tool, pullsForward, now);
    logInfo(tool + QStringLiteral(" week forecast: ") + described(notice));
    if (m_store.state().config.loadHintsEnabled)
        co_await show(notice, tool, QStringLiteral(" week forecast"));
}

QCoro::Task<> LimitNotices::maybeAlert(ClaudeUsage::Limits limits, QString tool, QDateTime now)
{
    // Not even decided while notices are off, so a threshold still crossed shows once they are on.
    if (!m_store.state().config.loadHintsEnabled)
        co_return;
    const std::vector<ClaudeUsage::DueAlert> due = ClaudeUsage::dueAlerts(
        limits, m_store.state().config.claudeLimitAlertsSent, tool);
    if (due.empty())
        co_return;
    QStringList keys;
    for (const ClaudeUsage::DueAlert& alert : due)
        keys << alert.key;
    remember(keys);
    QPointer self(this);
    for (const ClaudeUsage::DueAlert& alert : due) {
        const ClaudeUsage::LimitNotice notice = ClaudeUsage::message(alert.reading, tool, now);
        co_await show(notice, tool, QStringLiteral(" limit"));
        if (!self)
            co_return;
        logInfo(tool + QStringLiteral(" limit: ") + described(notice));
    }
}

bool LimitNotices::claudeQuotaToSpare(const QDateTime& now) const
{
    const WibbeltConfig& config = m_store.state().config;
    const std::optional<ClaudeUsage::Limits>& limits = m_store.state().claudeLimits;
    if (!config.maintenance.enabled || config.aiProvider != u"claude" || !limits)
        return false;
    const std::optional<ClaudeUsage::Reading> week = limits->reading(ClaudeUsage::Window::sevenDay);
    const std::optional<ClaudeUsage::Outlook> outlook = week ? ClaudeUsage::weekOutlook(*week, now) : std::nullopt;
    return outlook && outlook->kind == ClaudeUsage::Outlook::Kind::spare;
}

} // namespace tavrin
