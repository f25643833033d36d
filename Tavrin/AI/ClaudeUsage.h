#pragma once

// What the system last learnt about the coding agents' usage limits: the used share of the
// five-hour and seven-day windows, when each resets and when it was seen. Claude Code reports
// them as "rate_limit_event" lines; they are merged into claude-limits.json in the support
// folder, a file whose name is the same for every bundle (a status-line script writes it too).

#include "common/EnumText.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace tavrin::ClaudeUsage {

enum class Window { fiveHour, sevenDay };

// Both windows, five-hour first.
constexpr Window allWindows[] = {Window::fiveHour, Window::sevenDay};

struct Reading {
    Window window = Window::fiveHour;
    double percent = 0; // normally 0–100, never clamped
    QDateTime resetsAt;
    QDateTime capturedAt; // distantPast() when unknown
    bool operator==(const Reading&) const = default;
};

struct Limits {
    std::vector<Reading> readings; // at most one per window, five-hour first

    std::optional<Reading> reading(Window window) const;
    // The highest percentage; the earlier reading on a tie.
    std::optional<Reading> worst() const;
    bool operator==(const Limits&) const = default;
};

struct Sample {
    QDateTime at;
    double percent = 0;
    bool operator==(const Sample&) const = default;
};

// A window object of an event: "used_percentage" and "resets_at" (seconds since 1970).
using WindowObject = QMap<QString, double>;

// A share as the texts show it: rounded half away from zero, without sign or decimals ("40").
QString wholePercent(double percent);
// "5-hour window" or "Week": how texts name a window.
QString windowLabel(Window window);
// The length of the seven-day window.
constexpr qint64 weekSeconds = 604800;
// How much of the week ending at `resetsAt` has gone at `now`: below 0 before it began, above 1
// after its reset.
double weekGone(const QDateTime& resetsAt, const QDateTime& now);
// Minutes as texts round them: to the nearest five (halves up), never below 5.
qint64 fiveMinuteSteps(double minutes);
// The reset in hours since 1970, rounded half away from zero: the keys of samples, notices and
// alerts name a window's period by it.
qint64 resetHour(const QDateTime& resetsAt);

// The earliest representable time, standing for "never seen".
QDateTime distantPast();

// <support folder>/claude-limits.json.
QString limitsFilePath();

// Serialises every read-modify-write of the limits file within this process.
std::mutex& fileLock();

// Window text value → window object of a rate-limit event line; absent when the line holds none.
std::optional<QMap<QString, WindowObject>> parseEvent(const QString& line);

// Merges the line's readings into the limits file, stamping them with `now`; other windows
// and unknown keys stay. Never fails towards the caller.
void record(const QString& eventLine, const QDateTime& now);

// The current (not yet reset) readings of the file's bytes; absent when they are not a JSON object.
std::optional<Limits> parseLimits(const QByteArray& data, const QDateTime& now);
// parseLimits of the limits file; absent when it cannot be read.
std::optional<Limits> readLimits(const QDateTime& now);

} // namespace tavrin::ClaudeUsage

template <>
struct tavrin::EnumText<tavrin::ClaudeUsage::Window> {
    static constexpr std::pair<ClaudeUsage::Window, const char*> values[] = {
        {ClaudeUsage::Window::fiveHour, "five_hour"}, {ClaudeUsage::Window::sevenDay, "seven_day"}};
};
