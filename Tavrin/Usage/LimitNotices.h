#pragma once

// How the limit pipeline speaks up: each notice has a key, and a key enters the configuration's
// claudeLimitAlertsSent (the last 40) before the notice is shown, so that it is shown once
// even when showing fails. Notices reach the desktop's notification service once the
// application installed it; the configuration's load hints switch them off. Runs on the GUI
// thread.

#include "Tavrin/Usage/LimitResets.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin {

class NotificationCenter;
class UsageStore;

class LimitNotices final {
public:
    // `usage` must outlive this.
    explicit LimitNotices(UsageStore& usage);

    // Where notices go; it must outlive this. None: posting fails.
    void install(NotificationCenter& notifications);

    // The notices whose keys were not sent yet, in order.
    std::vector<LimitResets::Notice> unsent(std::vector<LimitResets::Notice> notices) const;
    // Appends `keys` to the sent list, keeps the last 40 and saves the configuration.
    void remember(const QStringList& keys);
    bool enabled() const;
    // Hands one notice to the notification service: its id, or why it was not shown.
    QCoro::Task<Result<quint32>> post(QString title, QString body);

private:
    Q_DISABLE_COPY_MOVE(LimitNotices)

    UsageStore& m_usage;
    // The center belongs to the application's delegate, which ends before the store's slices do.
    QPointer<NotificationCenter> m_notifications;
};

} // namespace tavrin
