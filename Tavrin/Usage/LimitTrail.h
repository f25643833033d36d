#pragma once

// The recent samples of each limit window, and how soon a window fills at their pace. The
// readings are re-read about once a minute, so the same capture is seen many times; a trail
// keeps one sample per capture and only the last two hours.

#include "Tavrin/AI/ClaudeUsage.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::ClaudeUsage {

// Sample key → samples, oldest first.
using SampleTrails = QHash<QString, std::vector<Sample>>;

// How long a sample is kept, in seconds (one exactly this old stays).
constexpr qint64 sampleKeptSeconds = 7200;

// "Claude:five_hour:494000": the tool name as given, the window and the reset hour (the reset
// in hours since 1970, rounded). A new window period starts a new trail.
QString sampleKey(const Reading& reading, const QString& tool);

// Adds the readings' captures to their trails: the tool's trails of earlier periods go, samples
// older than two hours before `now` go, and a capture already at the end is not added again.
// The other tool's trails stay.
void recordSamples(SampleTrails& trails, const Limits& limits, const QString& tool, const QDateTime& now);

// Minutes until the window reaches 100 % at the pace of its samples of the last hour, less the
// minutes since the latest of them, never below 0. Absent when the latest sample is full or
// older than half an hour, the samples span less than ten minutes, or the share did not rise.
std::optional<double> minutesToLimit(const std::vector<Sample>& samples, const QDateTime& now);

} // namespace tavrin::ClaudeUsage
