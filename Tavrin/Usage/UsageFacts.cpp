/*
 * Turns the usage slice's state into the plain values other features take. Sessions, folders and
 * stored limits come straight from the store's memory, while tightness, pace and spare quota are
 * judged by the store's limit watch and warnings. readCodexLimits alone goes past the stored state
 * and names a folder on disk to read.
 */
#include "Tavrin/Usage/UsageFacts.h"

#include "Tavrin/Usage/CodexLimits.h"
#include "Tavrin/Usage/LimitWarnings.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Locations.h"

namespace tavrin {

bool UsageFacts::claudeLimitTight() const
{
    return m_usage.limitWatch().claudeLimitTight();
}

// Two sessions in one folder give one entry, and a session without a known folder adds none.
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
    // The warnings exist only after installNotifications() has run; until then the answer is
    // false.
    const LimitWarnings* warnings = m_usage.limitWarnings();
    return warnings && warnings->claudeQuotaToSpare(now);
}

std::vector<DisplaySession> UsageFacts::sessions() const
{
    std::vector<DisplaySession> sessions;
    for (const ClaudeSession& session : m_usage.state().claudeSessions)
        sessions.push_back(
            {session.name, session.sessionId, session.pid, session.status == ClaudeSession::Status::Waiting});
    return sessions;
}

std::optional<ClaudeUsage::Limits> UsageFacts::storedLimits(const QString& tool) const
{
    const UsageState& state = m_usage.state();
    // Any name other than LimitWatch::codex gets Claude's limits, an unknown one included.
    return tool == LimitWatch::codex ? state.codexLimits : state.claudeLimits;
}

std::optional<DisplayPace> UsageFacts::pace(const QString& tool, const ClaudeUsage::Limits& limits,
                                            const QDateTime& now) const
{
    const std::optional<ClaudeUsage::PaceReading> reading = m_usage.limitWatch().pace(tool, limits, now);
    if (!reading)
        return std::nullopt;
    // The level crosses as a plain int, so renumbering its enum would change what the readers get.
    return DisplayPace{int(reading->level), reading->text};
}

std::optional<ClaudeUsage::Limits> UsageFacts::readCodexLimits(const QDateTime& now) const
{
    return ClaudeUsage::readCodexLimits(locations::homeDir() + QStringLiteral("/.codex/sessions"), now);
}

} // namespace tavrin
