/*
 * Builds agent failures through one factory per kind, so that kind() and what() are set together
 * and agree. The authRequired hint becomes the whole text without a prefix; launchFailed and rpc
 * put a fixed prefix before the detail.
 */
#include "Tavrin/AI/ACPError.h"

namespace tavrin {

ACPError::ACPError(Kind kind, const QString& text) : std::runtime_error(text.toStdString()), m_kind(kind)
{
}

ACPError ACPError::launchFailed(const QString& reason)
{
    return {Kind::launchFailed, QStringLiteral("ACP agent could not start: ") + reason};
}

ACPError ACPError::authRequired(const QString& hint)
{
    return {Kind::authRequired, hint};
}

ACPError ACPError::rpc(const QString& detail)
{
    return {Kind::rpc, QStringLiteral("ACP error: ") + detail};
}

ACPError ACPError::timeout()
{
    return {Kind::timeout, QStringLiteral("ACP call timed out")};
}

ACPError ACPError::agentDied()
{
    return {Kind::agentDied, QStringLiteral("ACP agent quit unexpectedly")};
}

} // namespace tavrin
