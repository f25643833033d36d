#pragma once

// A group of projects that resemble each other (duplicates, merge candidates, overlaps), as the
// steering rows read it. The feature that finds the groups hands these in.

#include <QUuid>

#include <vector>

namespace tavrin {

struct ResonanceGroup {
    enum class Kind { Duplikat, MergeKandidat, Ueberlappung };
    QUuid id;
    std::vector<QUuid> memberIds;
    Kind kind = Kind::Ueberlappung;
    bool operator==(const ResonanceGroup&) const = default;
};

} // namespace tavrin
