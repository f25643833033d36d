#pragma once

// The user's rank from the share of features discovered, with the next rank and the way to it.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::PelorRank {

struct Rank {
    QString name;
    std::optional<QString> next; // none at the top
    double progress = 0; // 0 to 1, from this rank to the next

    bool operator==(const Rank&) const = default;
};

// Lowest first.
const QStringList& names();

Rank rank(qint64 found, qint64 of);

} // namespace tavrin::PelorRank
