#pragma once

// The reminder of callouts waiting for review, a step of the daily check ("notifyDueFinds"):
// posted at most once in 20 hours while the setting is on, and the date moves only after the
// notification service accepted it, so a refused reminder is tried again on the next pass.
// Runs on the GUI thread.

#include "Tavrin/Platform/LocalNotification.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <vector>

namespace tavrin {

class CalloutStore;
class NotificationCenter;

class CalloutReminder final {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 spacingSeconds = 72000;

    // All three must outlive the reminder; `clock` gives the local time now.
    CalloutReminder(CalloutStore& callouts, NotificationCenter& notifications, Clock clock);

    QCoro::Task<> notifyDueFinds();
    // Open callouts past their review date (or three days old without one), in list order.
    std::vector<Find> dueFinds() const;

    // The notification as posted; pure.
    // `link`: the first callout's address, which a click on the notice opens (web addresses only).
    static LocalNotification findReviewNotice(qsizetype count, const QString& topTitle,
                                              const std::optional<QString>& link = std::nullopt);

private:
    CalloutStore& m_callouts;
    // The center belongs to the application's delegate, which ends before the store's slices do.
    QPointer<NotificationCenter> m_notifications;
    Clock m_clock;
};

} // namespace tavrin
