#pragma once

// What the user is told about the agents' usage limits, decided and worded from the readings:
// threshold notices at 80 % and 95 % of a window, an early warning when the recent pace fills a
// window within the hour, and whether the week lasts or leaves quota unused. Pure functions;
// the caller remembers which notices went out by their keys.
//
// Every notice has a key: a tool prefix (none for "Claude", else the lower-cased tool name and
// ":"), the window ("five_hour", "seven_day"), ":", the reset hour (the reset in hours since
// 1970, rounded) and ":" with the kind. The reset hour changes with each window period, so each
// period may bring each notice once.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Usage/DueAlert.h"
#include "Tavrin/Usage/LimitNotice.h"
#include "Tavrin/Usage/LimitOutlook.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::ClaudeUsage {

// The key of a notice about `reading`'s window period, ending in `kind` ("80", "95", "eta",
// "week", "spare").
QString alertKey(const Reading& reading, const QString& tool, const QString& kind);
// The early warning's key: kind "eta".
QString forecastKey(const Reading& reading, const QString& tool);
// The outlook notice's key: kind "week" for runsOut, "spare" for spare.
QString outlookKey(const Reading& reading, const Outlook& outlook, const QString& tool);

// For each reading in order, the highest threshold it reached, when that one's key is not
// in `sent`. A lower threshold is never sent late once a higher one was.
std::vector<DueAlert> dueAlerts(const Limits& limits, const QStringList& sent, const QString& tool);
// "Claude limit getting tight" / "… almost reached" (from 95 %); "Week: 81% used, resets …".
LimitNotice message(const Reading& reading, const QString& tool, const QDateTime& now);
// "Claude limit reached in about 15 min" with the time the window would fill and its reset.
LimitNotice forecastMessage(const Reading& reading, double minutes, const QString& tool, const QDateTime& now);

// The seven-day percentage at the reset at the pace so far; absent for other windows, past
// resets and the first tenth of the week.
std::optional<int> weekProjection(const Reading& reading, const QDateTime& now);
// Whether a seven-day window runs out more than an hour before its reset, or (on its last day,
// from a reading at most six hours old) leaves at least 30 % unused; absent otherwise.
std::optional<Outlook> weekOutlook(const Reading& reading, const QDateTime& now);
// `pullsForward`: the application will run its own due analyses early to use the spare quota.
LimitNotice outlookMessage(const Reading& reading, const Outlook& outlook, const QString& tool, bool pullsForward,
                           const QDateTime& now);

} // namespace tavrin::ClaudeUsage
