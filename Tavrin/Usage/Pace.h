#pragma once

// The pace verdict of an agent's limits: whether the week's use (or the five-hour window's) is
// below, on or ahead of an even pace, with a one-line reason. Pure; the store supplies the
// five-hour window's forecast from its sample trail.

#include "Tavrin/AI/ClaudeUsage.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::ClaudeUsage {

enum class PaceLevel { useMore, onTrack, easeOff, brake };

struct PaceReading {
    PaceLevel level = PaceLevel::onTrack;
    QString text; // "50% used, 50% of the week gone"
    bool operator==(const PaceReading&) const = default;
};

// "Use more", "On track", "Ease off", "Brake".
QString paceLabel(PaceLevel level);

// The verdict from the five-hour and seven-day readings; `fiveHourEta` is the minutes until the
// five-hour window is full at its recent pace. Absent when nothing can be said.
std::optional<PaceReading> pace(const Limits& limits, std::optional<double> fiveHourEta, const QDateTime& now);

} // namespace tavrin::ClaudeUsage
