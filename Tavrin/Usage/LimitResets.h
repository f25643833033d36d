#pragma once

// Early resets and saved free resets of the agents' usage limits. A window whose share drops
// sharply while its announced reset is still ahead was reset early; the user is told once. A
// free full reset the user noted (SavedReset) is recalled before it expires and when a limit is
// tight. Pure: the store's limit pipeline decides when to ask.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Config/SavedReset.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace tavrin::LimitResets {

// One window that reset early.
struct Early {
    ClaudeUsage::Window window = ClaudeUsage::Window::fiveHour;
    double from = 0; // the previous share
    double to = 0; // the new share
    QDateTime nextReset; // announced by the new reading
    bool operator==(const Early&) const = default;
};

// The early resets one check found.
struct Event {
    QDateTime at;
    std::vector<Early> windows; // in the order of the readings
    bool operator==(const Event&) const = default;
};

// A notice to show once: `key` keeps it from coming again.
struct Notice {
    QString key;
    QString title;
    QString body;
    bool operator==(const Notice&) const = default;
};

using WindowReadings = QMap<ClaudeUsage::Window, ClaudeUsage::Reading>;

// The sent-notice keys the configuration keeps, the newest last.
constexpr qsizetype sentKeysKept = 40;

// The last reading of each window of `limits` (a later one of a window replaces an earlier).
WindowReadings byWindow(const ClaudeUsage::Limits& limits);

// The windows of `current` that dropped by at least 15 points and at least by half from a
// previous share of 20 % or more, captured later, while the old reset was over ten minutes away.
std::vector<Early> early(const WindowReadings& previous, const ClaudeUsage::Limits& current);

// "reset:claude:five_hour486123:40" — tool, each window with its reset hour, the first share.
QString key(const QString& tool, const std::vector<Early>& windows);
// "5-hour window 40% → 5%. Next regular reset 3:00 PM."
QString describe(const std::vector<Early>& windows, const QDateTime& now);

// The expiry reminder's key of an unused reset that expires within 48 hours; absent when sent.
std::optional<QString> dueExpiry(const SavedReset& reset, const QStringList& sent, const QDateTime& now);
// The tight-limit reminder's key of an unused live reset while the worst reading is at 90 % or
// more, once per window period; absent when sent.
std::optional<QString> dueTight(const SavedReset& reset, const ClaudeUsage::Limits& limits, const QStringList& sent,
                                const QDateTime& now);
// Title and body of a reminder: the expiry alone, or with the tight reading.
std::pair<QString, QString> savedMessage(const SavedReset& reset, const std::optional<ClaudeUsage::Reading>& tight,
                                         const QDateTime& now);

// "Tue, Dec 15 3:00 PM": English date, the user's short time.
QString untilLabel(const QDateTime& date);
// "less than a day left", "1 day left", "3 days left" by calendar days.
QString daysLeft(const QDateTime& date, const QDateTime& now);

// `sent` followed by the new keys, only the last sentKeysKept.
QStringList withSent(QStringList sent, const QStringList& keys);

// The usage settings page of the Claude web application.
QUrl claudeUsageUrl();

} // namespace tavrin::LimitResets
