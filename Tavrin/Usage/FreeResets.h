#pragma once

// The free full resets of an agent's limits that the user noted for later (the configuration's
// savedResets): noting one, marking it used and the ones still to use. Runs on the GUI thread.

#include "Tavrin/Config/SavedReset.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

namespace tavrin {

class UsageStore;

class FreeResets final {
public:
    using Clock = std::function<QDateTime()>;

    // `usage` must outlive this.
    FreeResets(UsageStore& usage, Clock clock);

    // The tool's unused resets that have not expired, soonest expiry first.
    std::vector<SavedReset> live(const QString& tool, const QDateTime& now) const;
    // Notes a reset of `tool` ("Claude" or "Codex"); expired ones are dropped here.
    void add(const QString& tool, const QDateTime& expiresAt);
    // Marks the reset used now; an unknown id changes nothing.
    void markUsed(const QUuid& id);

private:
    Q_DISABLE_COPY_MOVE(FreeResets)

    UsageStore& m_usage;
    Clock m_clock;
};

} // namespace tavrin
