#pragma once

// The usage slice's readings for the other features: whether the Claude limit is tight, the
// folders the running sessions work in and whether the quota goes unused; the sessions, the
// stored limits and their pace as the e-ink display and the keypad show them. Answered from the
// slice at each call.

#include "Tavrin/ReadModel/SessionLimitsReading.h"
#include "Tavrin/ReadModel/UsageReading.h"

namespace tavrin {

class UsageStore;

class UsageFacts final : public UsageReading, public SessionLimitsReading {
public:
    explicit UsageFacts(const UsageStore& usage) : m_usage(usage) {}

    bool claudeLimitTight() const override;
    QSet<QString> sessionFolders() const override;
    bool claudeQuotaToSpare(const QDateTime& now) const override;
    qsizetype sessionsWaiting(double minutes, const QDateTime& now) const override;

    std::vector<DisplaySession> sessions() const override;
    std::optional<ClaudeUsage::Limits> storedLimits(const QString& tool) const override;
    std::optional<DisplayPace> pace(const QString& tool, const ClaudeUsage::Limits& limits,
                                    const QDateTime& now) const override;
    std::optional<ClaudeUsage::Limits> readCodexLimits(const QDateTime& now) const override;

private:
    const UsageStore& m_usage;
};

} // namespace tavrin
