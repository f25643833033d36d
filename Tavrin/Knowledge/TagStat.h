#pragma once

// One tag of the portfolio's capability index: how many capabilities carry it and in how many
// distinct projects. The capability treemap draws one tile per tag.

#include <QString>

namespace tavrin {

struct TagStat {
    QString tag;
    qint64 count = 0;
    qint64 projectCount = 0;

    bool operator==(const TagStat&) const = default;
};

} // namespace tavrin
