#pragma once

// One project the AI search named: the project's path and the AI's short reason.

#include <QString>

namespace tavrin {

struct AISearchHit {
    QString path;
    QString why;

    bool operator==(const AISearchHit&) const = default;
};

} // namespace tavrin
