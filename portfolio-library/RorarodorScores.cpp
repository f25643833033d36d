/*
 * Holds the link between the axis enum and the five score members. The subscript operator is the
 * one place that maps an axis to its member; reading, writing and compact() loop over allCases and
 * go through it, so they agree on the order.
 */
#include "portfolio-library/RorarodorScores.h"

#include "common/Json.h"

#include <QStringList>

namespace tavrin {

QString rorarodorAxis::label(RorarodorAxis axis)
{
    switch (axis) {
    case RorarodorAxis::Clarity:
        return QStringLiteral("Clarity");
    case RorarodorAxis::Audience:
        return QStringLiteral("Audience");
    case RorarodorAxis::Value:
        return QStringLiteral("Value");
    case RorarodorAxis::Trust:
        return QStringLiteral("Trust");
    case RorarodorAxis::NextStep:
        return QStringLiteral("Next step");
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new axis lacks a label.
    return {};
}

RorarodorScores RorarodorScores::fromJson(const QJsonValue& json)
{
    const json::ObjectReader r(json);
    RorarodorScores scores;
    // Reader and writer both take the key from enumToString, which keeps the two in step.
    for (RorarodorAxis axis : rorarodorAxis::allCases)
        scores[axis] = r.optional<qint64>(enumToString(axis));
    return scores;
}

QJsonObject RorarodorScores::toJson() const
{
    json::ObjectWriter w;
    for (RorarodorAxis axis : rorarodorAxis::allCases)
        w.set(enumToString(axis), (*this)[axis]);
    return w.object();
}

std::optional<qint64> RorarodorScores::operator[](RorarodorAxis axis) const
{
    // The cast avoids a second switch. The other overload merely picks a member, and the result is
    // copied out, so the const object is not changed.
    return const_cast<RorarodorScores&>(*this)[axis];
}

std::optional<qint64>& RorarodorScores::operator[](RorarodorAxis axis)
{
    switch (axis) {
    case RorarodorAxis::Clarity:
        return clarity;
    case RorarodorAxis::Audience:
        return audience;
    case RorarodorAxis::Value:
        return value;
    case RorarodorAxis::Trust:
        return trust;
    // Leaves the switch so that the final return covers this axis and gives every path a reference
    // to return.
    case RorarodorAxis::NextStep:
        break;
    }
    return nextStep;
}

QString RorarodorScores::compact() const
{
    QStringList parts;
    for (RorarodorAxis axis : rorarodorAxis::allCases) {
        const auto score = (*this)[axis];
        // An absent score keeps its slot, so the position still tells the axis.
        parts.append(score ? QString::number(*score) : QStringLiteral("–"));
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace tavrin
