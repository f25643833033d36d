#pragma once

// What other features read of the coding agents' usage: whether the Claude limit is tight, so
// that AI work that can wait does, whether this week's Claude quota is going unused, so that
// work that can come early does, and the folders the running sessions work in. The usage slice
// provides it while it lives; without it the limit is not tight and no session runs.

#include <QDateTime>
#include <QSet>
#include <QString>

namespace tavrin {

class WibbeltStore;

class UsageReading {
public:
    virtual bool claudeLimitTight() const = 0;
    virtual QSet<QString> sessionFolders() const = 0;
    // How many running sessions have waited for the user at least `minutes` at `now`.
    virtual qsizetype sessionsWaiting(double minutes, const QDateTime& now) const = 0;
    // False until the usage's limit warnings are installed.
    virtual bool claudeQuotaToSpare(const QDateTime& now) const = 0;

protected:
    UsageReading() = default;
    ~UsageReading() = default;
    UsageReading(const UsageReading&) = default;
    UsageReading& operator=(const UsageReading&) = default;
};

// The same through the store: false and none while no usage is attached.
bool claudeLimitTight(const WibbeltStore& store);
QSet<QString> sessionFolders(const WibbeltStore& store);

} // namespace tavrin
