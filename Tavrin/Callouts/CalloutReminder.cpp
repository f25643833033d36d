#include "Tavrin/Callouts/CalloutReminder.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

CalloutReminder::CalloutReminder(CalloutStore& callouts, NotificationCenter& notifications, Clock clock)
    : m_callouts(callouts), m_notifications(&notifications), m_clock(std::move(clock))
{
}

std::vector<Find> CalloutReminder::dueFinds() const
{
    const QDateTime now = m_clock();
    std::vector<Find> due;
    for (const Find& find : m_callouts.finds()) {
        if (find.isDue(now))
            due.push_back(find);
    }
    return due;
}

QCoro::Task<> CalloutReminder::notifyDueFinds()
{
    WibbeltStore& store = m_callouts.store();
    const WibbeltConfig& config = store.state().config;
    if (!config.findReviewNotificationsEnabled || !m_notifications || dueFinds().empty())
        co_return;
    const QDateTime now = m_clock();
    if (config.lastFindReviewDate && config.lastFindReviewDate->secsTo(now) < spacingSeconds)
        co_return;
    const std::vector<Find> due = dueFinds();
    // The slice owns the reminder: while it lives, so does the store.
    QPointer callouts(&m_callouts);
    QCoro::Task<Result<quint32>> posting = m_notifications->posted(
        findReviewNotice(qsizetype(due.size()), CalloutActions::displayTitle(due.front()),
                         due.front().kind == Find::Kind::Text ? std::nullopt : std::optional(due.front().rawValue)));
    const Result<quint32> outcome = co_await posting;
    if (!callouts)
        co_return;
    if (!outcome) {
        WibbeltLogger::write(lcStore(), QtDebugMsg, QStringLiteral("Reminder skipped: ") + outcome.error());
        co_return;
    }
    store.changeConfig([now](WibbeltConfig& edited) { edited.lastFindReviewDate = now; });
    store.saveConfig();
}

LocalNotification CalloutReminder::findReviewNotice(qsizetype count, const QString& topTitle,
                                                    const std::optional<QString>& link)
{
    const bool one = count == 1;
    const QString subtitle = one ? topTitle : QStringLiteral("%1 finds are waiting").arg(count);
    const QString body = one
        ? QStringLiteral("You captured “") + topTitle + QStringLiteral("” — take another look?")
        : QStringLiteral("Including “") + topTitle + QStringLiteral("” — time to go through your finds.");
    LocalNotification notice{QStringLiteral("🔖 Follow-up from Tavrin"), subtitle + QLatin1Char('\n') + body, {}};
    notice.urgency = LocalNotification::Urgency::low;
    if (link)
        notice.clickData.insert(QStringLiteral("openURL"), *link);
    return notice;
}

} // namespace tavrin
