#pragma once

// Unsaved work that exists only in a project's clone, as the last recent git scan counted it.

#include "Tavrin/Records/GitSummary.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::SteeringEngine {

struct LocalWork {
    qint64 uncommitted = 0;
    qint64 unpushed = 0;
    qint64 stashes = 0;
    qint64 secretFiles = 0;

    // Absent unless the scan stamp reads as a whole-second ISO 8601 date at most 7 days old
    // (a stamp in the future passes) and the summary carries all four counts.
    static std::optional<LocalWork> from(const GitSummary& git, const std::optional<QString>& scannedAt,
                                         const QDateTime& now);

    bool isEmpty() const { return uncommitted == 0 && unpushed == 0 && stashes == 0 && secretFiles == 0; }
    // "2 unpushed commits", "1 changed file", "3 stashes", "1 local secret or database file".
    QStringList summary() const;
    bool operator==(const LocalWork&) const = default;
};

// A whole-second ISO 8601 timestamp ("2025-03-01T14:05:09Z"); a fractional form is refused.
std::optional<QDateTime> plainIsoDate(const std::optional<QString>& text);

} // namespace tavrin::SteeringEngine
