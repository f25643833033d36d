/*
 * Maps the configured provider to its two names by exact, case-sensitive comparison; the fallbacks
 * differ, so an empty or unknown value gives the tool "claude" but the display name "jcode".
 */
#include "Tavrin/Analyses/ProviderNames.h"

namespace tavrin::ProviderNames {

QString toolName(const QString& aiProvider)
{
    if (aiProvider == QLatin1String("codex"))
        return QStringLiteral("codex");
    if (aiProvider == QLatin1String("jcode") || aiProvider == QLatin1String("jcode-acp"))
        return QStringLiteral("jcode");
    return QStringLiteral("claude");
}

QString displayName(const QString& aiProvider)
{
    if (aiProvider == QLatin1String("claude"))
        return QStringLiteral("Claude");
    if (aiProvider == QLatin1String("codex"))
        return QStringLiteral("Codex");
    // toolName() has no branch for this value, so its tool is the fallback "claude".
    if (aiProvider == QLatin1String("openai"))
        return QStringLiteral("your AI endpoint");
    return QStringLiteral("jcode");
}

} // namespace tavrin::ProviderNames
