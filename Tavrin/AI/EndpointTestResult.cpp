/*
 * Picks one of four sentences; an empty list is tested first, so it is reported whatever model is
 * configured.
 */
#include "Tavrin/AI/EndpointTestResult.h"

namespace tavrin::EndpointTestResult {

QString line(const QStringList& offered, const QString& model)
{
    if (offered.isEmpty())
        return QStringLiteral("Reached — the endpoint lists no models.");
    // The list is not empty here, so the count shown is at least 1.
    if (model.isEmpty())
        return QStringLiteral("Reached — ") + QString::number(offered.size()) + QStringLiteral(" models. Pick one.");
    if (offered.contains(model))
        return QStringLiteral("Reached — “") + model + QStringLiteral("” is there.");
    return QStringLiteral("Reached, but “") + model + QStringLiteral("” isn’t offered. Pick one.");
}

} // namespace tavrin::EndpointTestResult
