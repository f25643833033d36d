#pragma once

// The sentence about how a tool's week is likely to end, as the limit pages and the automation
// snapshot show it: the outlook's message when the week runs out or leaves quota unused, else
// the projected share at the reset. Pure.

#include "Tavrin/AI/ClaudeUsage.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::ClaudeUsage {

// Absent without a seven-day reading, or when its week allows neither an outlook nor a
// projection (a reset already passed, the first tenth of the week). `pullsForward`: the
// application pulls its own due analyses forward to use spare quota.
std::optional<QString> weekForecast(const std::optional<Limits>& limits, const QString& tool, bool pullsForward,
                                    const QDateTime& now);

} // namespace tavrin::ClaudeUsage
