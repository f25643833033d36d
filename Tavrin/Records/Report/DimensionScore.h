#pragma once

// One rated dimension (0–100, 100 best) with the biggest gap to the next level. Shared by the
// report's maturity dimensions, the potential assessment and the implementation audit.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct DimensionScore {
    QString key;
    QString label;
    qint64 value = 0;
    QString gap;

    static DimensionScore fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const DimensionScore&) const = default;

    // The short axis name of a known key ("zahlungsbereitschaft" → "Paying"), else the label.
    QString shortLabel() const;

    // The dimension the next action should address: the lowest value; among equal values
    // the maturity order funktion, code, tests, doku, design, release, then list order.
    static std::optional<DimensionScore> weakest(const std::vector<DimensionScore>& dimensions);
};

} // namespace tavrin
