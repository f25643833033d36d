#pragma once

// The outcome of rating one project in a fast pass.

#include <QString>

#include <optional>

namespace tavrin {

struct FastResult {
    QString name;
    std::optional<qint64> score; // absent on failure
    std::optional<QString> note;
    QString path;
    bool ok = false; // the rating was obtained and stored
    QString problem; // on failure, what went wrong for the status line
    // On failure, whether the log had its words before: a git that still cannot run there.
    bool toldBefore = false;

    bool operator==(const FastResult&) const = default;
};

} // namespace tavrin
