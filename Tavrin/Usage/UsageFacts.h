#pragma once

// The usage slice's reading for the other features: whether the Claude limit is tight and the
// folders the running sessions work in and whether the quota goes unused, answered from the slice at each call.

#include "Tavrin/ReadModel/UsageReading.h"

namespace tavrin {

class UsageStore;

class UsageFacts final : public UsageReading {
public:
    explicit UsageFacts(const UsageStore& usage) : m_usage(usage) {}

    bool claudeLimitTight() const override;
    QSet<QString> sessionFolders() const override;
    bool claudeQuotaToSpare(const QDateTime& now) const override;
    qsizetype sessionsWaiting(double minutes, const QDateTime& now) const override;

private:
    const UsageStore& m_usage;
};

} // namespace tavrin
