/*
 * Turns a raw number from 0 to 2 into a confidence, giving nothing for any other number, and gives
 * each confidence its English label.
 */
#include "Tavrin/ReadModel/SteeringProposal.h"

namespace tavrin::SteeringEngine {

std::optional<Confidence> confidenceFromRaw(int raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return Confidence(raw);
}

QString confidenceLabel(Confidence confidence)
{
    switch (confidence) {
    case Confidence::Klar:
        return QStringLiteral("Clear");
    case Confidence::Wahrscheinlich:
        return QStringLiteral("Likely");
    case Confidence::Offen:
        break;
    }
    return QStringLiteral("Open");
}

} // namespace tavrin::SteeringEngine
