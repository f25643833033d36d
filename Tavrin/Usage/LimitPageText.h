#pragma once

// The texts of the Claude and Codex limit pages, from the store's readings and the time they
// are drawn at. Pure; reset times follow the user's locale and time zone.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Usage/LineText.h"
#include "Tavrin/Usage/Pace.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::LimitPageText {

// Which windows the subscription rows list: both, five-hour first, with a line for a window
// that reported nothing (Claude); or the reported ones in the order read (Codex).
enum class Rows { bothWindows, asReported };

// "reported 5 minutes ago" after the newest capture; `nothing` without readings.
QString when(const std::optional<ClaudeUsage::Limits>& limits, const QString& nothing, const QDateTime& now);
// "87% Week · resets Mon 14:00" of the fullest reading; absent without readings.
std::optional<QString> meta(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now);
// "Week: 42% used" with "resets tomorrow 09:00", or "5-hour window: no current value".
std::vector<LineText> subscriptionRows(const std::optional<ClaudeUsage::Limits>& limits, Rows rows,
                                       const QDateTime& now);
// "Pace: On track" with the reading's reason.
std::optional<LineText> paceLine(const std::optional<ClaudeUsage::PaceReading>& pace);

// The line a Claude Code status-line script runs to keep `limitsFile` up to date: written with
// $HOME where the file lies below `home`, so that it reads the same to the user as it runs.
QString statusLineCommand(const QString& limitsFile, const QString& home);

} // namespace tavrin::LimitPageText
