#pragma once

// The rule book for the user's own local projects: one proposal per project from its signals.

#include "Tavrin/ReadModel/SteeringProposal.h"
#include "Tavrin/Steering/SteeringSignals.h"

#include <QDateTime>

namespace tavrin::SteeringEngine {

// Whole days from a whole-second ISO 8601 commit date to now, never below 0; the stored value
// when the date is missing or does not read.
std::optional<qint64> liveStaleDays(const std::optional<QString>& lastCommitDate, std::optional<qint64> stored,
                                    const QDateTime& now);

// Whole days (seconds / 86400, truncated toward zero) from `from` to `to`.
qint64 wholeDays(const QDateTime& from, const QDateTime& to);

Proposal proposeOwn(const Signals& signals);

} // namespace tavrin::SteeringEngine
