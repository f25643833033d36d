/*
 * Supplies the interface's own errors, each with a fixed negative code, and the default
 * completeIn, which ignores its arguments and throws until a back end overrides it.
 */
#include "Tavrin/AI/AIProvider.h"

namespace tavrin {

AIProviderError AIProviderError::cannotRunInProject()
{
    return AIProviderError(-2, QStringLiteral("This provider cannot run a setup check in the project."));
}

AIProviderError AIProviderError::bothSubscriptionsExhausted()
{
    return AIProviderError(-3, QStringLiteral("Both subscription usage limits reached."));
}

QString AIProvider::completeIn(const QString&, const QString&, const QString&, std::stop_token)
{
    throw AIProviderError::cannotRunInProject();
}

} // namespace tavrin
