#pragma once

// The notices of each tool's limit pipeline (LimitWatch), after the sample trail: the early
// warning when a window fills within the hour (which may also put the running sessions into
// save-and-pause), the week outlook and the threshold alerts. Each notice goes out once: its
// key joins the configuration's claudeLimitAlertsSent (the last 40) and is saved before the
// notice is posted, so one that fails is not tried again. Runs on the GUI thread.

#include "Tavrin/Usage/ClaudeUsage.h"
#include "Tavrin/Usage/LimitNotice.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace tavrin {

class NotificationCenter;
class WibbeltStore;

class LimitNotices final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LimitNotices)

public:
    // Puts one agent's sessions into save-and-pause: the agent ("claude" or "codex"), the minutes
    // left, the window's reset and the current time.
    using PauseSender =
        std::function<void(const QString& agent, double minutes, const QDateTime& resetsAt, const QDateTime& now)>;
    using Clock = std::function<QDateTime()>;

    // Appends the stages to the store's limit pipeline. Both must outlive the notices; `clock`
    // gives the time at which a pause is sent.
    LimitNotices(WibbeltStore& store, NotificationCenter& notifications, Clock clock, QObject* parent = nullptr);

    // Without a sender an early warning notifies only.
    void setPauseSender(PauseSender sender) { m_pause = std::move(sender); }

    // The stages, in the order they run.
    QCoro::Task<> maybeForecast(ClaudeUsage::Limits limits, QString tool, QDateTime now);
    QCoro::Task<> maybeOutlook(ClaudeUsage::Limits limits, QString tool, QDateTime now);
    QCoro::Task<> maybeAlert(ClaudeUsage::Limits limits, QString tool, QDateTime now);

    // Whether the application may pull its own Claude work forward: maintenance is on, the
    // provider is Claude and this week's Claude quota is going unused.
    bool claudeQuotaToSpare(const QDateTime& now) const;

private:
    // Appends the keys to the sent list, keeps the last 40 and saves the configuration.
    void remember(const QStringList& keys);
    bool wasSent(const QString& key) const;
    // Posts the notice; a refusal is logged as "<tool><what>: no notification (<reason>)".
    QCoro::Task<> show(ClaudeUsage::LimitNotice notice, QString tool, QString what);

    WibbeltStore& m_store;
    NotificationCenter& m_notifications;
    Clock m_clock;
    PauseSender m_pause;
};

} // namespace tavrin
