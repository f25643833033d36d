/*
 * Filters notices against the stored keys, records keys and hands single notices to the desktop.
 * The steps are separate and their order is the caller's duty: unsent, then remember, then
 * enabled, then post. post itself looks at neither the sent keys nor the load-hints switch.
 */
#include "Tavrin/Usage/LimitNotices.h"

#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"

#include <algorithm>

namespace tavrin {

LimitNotices::LimitNotices(UsageStore& usage) : m_usage(usage)
{
}

void LimitNotices::install(NotificationCenter& notifications)
{
    m_notifications = &notifications;
}

std::vector<LimitResets::Notice> LimitNotices::unsent(std::vector<LimitResets::Notice> notices) const
{
    const QStringList& sent = m_usage.store().state().config.claudeLimitAlertsSent;
    std::erase_if(notices, [&](const LimitResets::Notice& notice) { return sent.contains(notice.key); });
    return notices;
}

void LimitNotices::remember(const QStringList& keys)
{
    m_usage.store().changeConfig([&keys](WibbeltConfig& config) {
        // withSent returns the trimmed list, so the stored list stays bounded however many keys
        // are added.
        config.claudeLimitAlertsSent = LimitResets::withSent(config.claudeLimitAlertsSent, keys);
    });
    m_usage.store().saveConfig();
}

bool LimitNotices::enabled() const
{
    return m_usage.store().state().config.loadHintsEnabled;
}

QCoro::Task<Result<quint32>> LimitNotices::post(QString title, QString body)
{
    // The QPointer is null before install and again once the center has been destroyed; both end
    // here as an ordinary failure.
    if (!m_notifications)
        co_return Result<quint32>::failure(QStringLiteral("no notification service"));
    LocalNotification notice{title, body, {}};
    notice.clickData.insert(QStringLiteral("openDashboard"), true);
    QCoro::Task<Result<quint32>> posting = m_notifications->posted(notice);
    co_return co_await posting;
}

} // namespace tavrin
