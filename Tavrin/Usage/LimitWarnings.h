#pragma once

// The warning stages of each tool's limit pipeline (LimitWatch), after the sample trail: the
// early warning when a window fills within the hour (which may also put the tool's running
// sessions into save-and-pause), the week outlook and the threshold alerts. Each goes out once
// through the pipeline's notices: its key is remembered and saved before it is posted, so one
// that fails is not tried again. Runs on the GUI thread.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Usage/LimitNotice.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace tavrin {

class LimitNotices;
class UsageStore;

class LimitWarnings final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LimitWarnings)

public:
    using Clock = std::function<QDateTime()>;

    // Appends the stages to the store's limit pipeline. `usage` must outlive this; `clock` gives
    // the time at which a pause is sent.
    LimitWarnings(UsageStore& usage, Clock clock, QObject* parent = nullptr);

    // The stages, in the order they run.
    QCoro::Task<> maybeForecast(ClaudeUsage::Limits limits, QString tool, QDateTime now);
    QCoro::Task<> maybeOutlook(ClaudeUsage::Limits limits, QString tool, QDateTime now);
    QCoro::Task<> maybeAlert(ClaudeUsage::Limits limits, QString tool, QDateTime now);

    // Whether the application may pull its own Claude work forward: maintenance is on, the
    // provider is Claude and this week's Claude quota is going unused.
    bool claudeQuotaToSpare(const QDateTime& now) const;

private:
    LimitNotices& notices() const;
    bool wasSent(const QString& key) const;
    // Posts the notice; a refusal is logged as "<tool><what>: no notification (<reason>)".
    QCoro::Task<> show(ClaudeUsage::LimitNotice notice, QString tool, QString what);

    UsageStore& m_usage;
    Clock m_clock;
};

} // namespace tavrin
