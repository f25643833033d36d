#include "Tavrin/AI/ACPError.h"

namespace tavrin {

ACPError::ACPError(Kind kind, const QString& payload, const QString& description)
    : std::runtime_error(description.toStdString()), m_kind(kind), m_payload(payload)
{
}

ACPError ACPError::launchFailed(const QString& reason)
{
    return {Kind::launchFailed, reason, QStringLiteral("ACP agent could not start: ") + reason};
}

ACPError ACPError::authRequired(const QString& hint)
{
    return {Kind::authRequired, hint, hint};
}

ACPError ACPError::rpc(const QString& detail)
{
    return {Kind::rpc, detail, QStringLiteral("ACP error: ") + detail};
}

ACPError ACPError::timeout()
{
    return {Kind::timeout, {}, QStringLiteral("ACP call timed out")};
}

ACPError ACPError::agentDied()
{
    return {Kind::agentDied, {}, QStringLiteral("ACP agent quit unexpectedly")};
}

} // namespace tavrin
