#pragma once

// How far a project vocabulary build has come, and the minutes it will still take.

#include <QDateTime>

#include <optional>

namespace tavrin {

struct VocabProgress {
    qint64 done = 0; // projects whose batch came back, answered or not
    qint64 total = 0; // projects in all batches of the run
    QDateTime startedAt;

    // Shown only once the first batch came back and while some remain; never 0.
    std::optional<qint64> minutesLeft(const QDateTime& now) const;
    bool operator==(const VocabProgress&) const = default;
};

} // namespace tavrin
