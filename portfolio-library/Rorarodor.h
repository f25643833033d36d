#pragma once

// A project's sharpening loop, stored under "rorarodor" in its record: the idea's id at the
// idea service, its landing page and the check rounds in date order.

#include "portfolio-library/RorarodorRound.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

struct Rorarodor {
    std::optional<QString> ideaId;
    std::optional<QString> landingUrl;
    std::vector<RorarodorRound> rounds;

    // Strict for the whole value: one malformed round makes the loop unreadable.
    static Rorarodor fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Rorarodor&) const = default;

    // Replaces the round with the same source and reference, else appends; true when added.
    bool upsert(RorarodorRound round);
    std::optional<RorarodorRound> latest() const;
    qint64 number(const RorarodorRound& round) const;
    // Axes whose value stood still, at 3 or below, over the last two rounds.
    std::vector<std::pair<RorarodorAxis, qint64>> stuckAxes() const;
    std::optional<QString> stuckNote() const;

private:
    void sortRounds();
};

} // namespace tavrin
