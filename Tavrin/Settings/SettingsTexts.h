#pragma once

// The texts and value rules of the settings panes, apart from the widgets that show them.

#include "Tavrin/Config/AppHotKey.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::settingsTexts {

// One choice of the scan interval picker.
struct IntervalChoice {
    QString label;
    qint64 hours;
};
// "Every 12 Hours", "Once a Day", "Every 2 Days".
const std::vector<IntervalChoice>& scanIntervals();

// Steppers keep their value inside their range, whatever the control hands them.
inline constexpr qint64 maxActiveLow = 1, maxActiveHigh = 50;
inline constexpr qint64 budgetLow = 1, budgetHigh = 50;
inline constexpr qint64 noticesLow = 0, noticesHigh = 5;
qint64 clamped(qint64 value, qint64 low, qint64 high);

// The assistant's name when none was chosen.
QString defaultAssistantName();

// The name of the configured AI back end for the user's eyes: "Claude", "Codex", "your AI
// endpoint" or "jcode" (any other text).
QString providerName(const QString& aiProvider);

// One "last run" line's value: "never", or the date relative to now ("3 hours ago").
QString lastRun(const std::optional<QDateTime>& date, const QDateTime& now);

// The Last Scan line: "Never scanned", or the local date, "at" and the time.
QString lastScan(const std::optional<QDateTime>& date);

// The open-app shortcut as this desktop names its keys ("Ctrl+Alt+K"), the way the key grab maps
// the stored modifiers: command → Ctrl, option → Alt, control → Super; "Off" while it is off.
QString hotKeyShown(const AppHotKey& key, bool on);

// The About line's version: "?" when the application has none.
QString versionLine(const QString& applicationVersion);

} // namespace tavrin::settingsTexts
