#include "Tavrin/Usage/UsageFacts.h"

#include "Tavrin/Usage/LimitWarnings.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageStore.h"

namespace tavrin {

bool UsageFacts::claudeLimitTight() const
{
    return m_usage.limitWatch().claudeLimitTight();
}

QSet<QString> UsageFacts::sessionFolders() const
{
    QSet<QString> folders;
    for (const ClaudeSession& session : m_usage.state().claudeSessions)
        if (!session.cwd.isEmpty())
            folders.insert(session.cwd);
    return folders;
}

qsizetype UsageFacts::sessionsWaiting(double minutes, const QDateTime& now) const
{
    return qsizetype(m_usage.sessionsWaiting(minutes, now).size());
}

bool UsageFacts::claudeQuotaToSpare(const QDateTime& now) const
{
    const LimitWarnings* warnings = m_usage.limitWarnings();
    return warnings && warnings->claudeQuotaToSpare(now);
}

} // namespace tavrin
