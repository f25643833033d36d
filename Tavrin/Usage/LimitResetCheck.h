#pragma once

// The first stage of each tool's limit pipeline: compares the fresh readings with the tool's
// previous ones. A window that was reset early is recorded in earlyResets, lifts the tool's
// save-and-pause signal and is told once; the user's free resets are recalled once before they
// expire and once per window period while the limit is tight. The previous readings live in
// memory only, so the first reading after launch never counts as an early reset.

#include "Tavrin/Usage/LimitResets.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

namespace tavrin {

class FreeResets;
class LimitNotices;
class SaveAndPause;
class UsageStore;

class LimitResetCheck final {
public:
    // All must outlive the check.
    LimitResetCheck(UsageStore& usage, LimitNotices& notices, SaveAndPause& pause, FreeResets& freeResets);

    QCoro::Task<> check(ClaudeUsage::Limits limits, QString tool, QDateTime now);

private:
    Q_DISABLE_COPY_MOVE(LimitResetCheck)

    // The early-reset notice, having recorded the event and lifted the pause.
    LimitResets::Notice earlyNotice(const std::vector<LimitResets::Early>& early, const QString& tool,
                                    const QDateTime& now);
    std::vector<LimitResets::Notice> reminders(const ClaudeUsage::Limits& limits, const QString& tool,
                                               const QDateTime& now) const;

    UsageStore& m_usage;
    LimitNotices& m_notices;
    SaveAndPause& m_pause;
    FreeResets& m_freeResets;
    QHash<QString, LimitResets::WindowReadings> m_lastReadings;
};

} // namespace tavrin
