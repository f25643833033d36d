#pragma once

// The five ratings of one sharpening-loop round, 1 to 5 where they are recorded; the model
// keeps any integer it is given.

#include "common/EnumText.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class RorarodorAxis { Clarity, Audience, Value, Trust, NextStep };

template <>
struct EnumText<RorarodorAxis> {
    static constexpr std::pair<RorarodorAxis, const char*> values[] = {{RorarodorAxis::Clarity, "clarity"},
                                                                       {RorarodorAxis::Audience, "audience"},
                                                                       {RorarodorAxis::Value, "value"},
                                                                       {RorarodorAxis::Trust, "trust"},
                                                                       {RorarodorAxis::NextStep, "next_step"}};
};

namespace rorarodorAxis {
// The axis order used everywhere: clarity, audience, value, trust, next step.
constexpr std::array<RorarodorAxis, 5> allCases = {RorarodorAxis::Clarity, RorarodorAxis::Audience,
                                                   RorarodorAxis::Value, RorarodorAxis::Trust, RorarodorAxis::NextStep};
// "Clarity", "Audience", "Value", "Trust", "Next step".
QString label(RorarodorAxis axis);
} // namespace rorarodorAxis

struct RorarodorScores {
    std::optional<qint64> clarity;
    std::optional<qint64> audience;
    std::optional<qint64> value;
    std::optional<qint64> trust;
    std::optional<qint64> nextStep;

    static RorarodorScores fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
    bool operator==(const RorarodorScores&) const = default;

    std::optional<qint64> operator[](RorarodorAxis axis) const;
    std::optional<qint64>& operator[](RorarodorAxis axis);
    // The five values in axis order joined by "/", "–" for an absent one: "4/3/–/2/5".
    QString compact() const;
};

} // namespace tavrin
