/*
 * Keeps a limit notice from going out twice: unsent() drops the notices whose key the
 * configuration already lists, and remember() adds keys to that list and saves it. Since unsent()
 * only reads, a key counts as sent only once remember() has stored it.
 */
#include "Tavrin/Store/LimitNotices.h"

#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

LimitNotices::LimitNotices(WibbeltStore& store) : m_store(store)
{
}

std::vector<LimitResets::Notice> LimitNotices::unsent(std::vector<LimitResets::Notice> notices) const
{
    const QStringList& sent = m_store.state().config.claudeLimitAlertsSent;
    std::erase_if(notices, [&](const LimitResets::Notice& notice) { return sent.contains(notice.key); });
    return notices;
}

void LimitNotices::remember(const QStringList& keys)
{
    m_store.changeConfig([&keys](WibbeltConfig& config) {
        config.claudeLimitAlertsSent = LimitResets::withSent(config.claudeLimitAlertsSent, keys);
    });
    m_store.saveConfig();
}

bool LimitNotices::enabled() const
{
    return m_store.state().config.loadHintsEnabled;
}

QCoro::Task<Result<quint32>> LimitNotices::post(QString title, QString body)
{
    // Without a service the caller gets a failed result to handle, and nothing is awaited.
    if (!m_notifications)
        co_return Result<quint32>::failure(QStringLiteral("no notification service"));
    QCoro::Task<Result<quint32>> posting = m_notifications->posted({title, body, {}});
    co_return co_await posting;
}

} // namespace tavrin
