#pragma once

// The store's save-and-pause signals: one file per agent that a hook on the agents' side hands
// to the running sessions, recorded in pauseSignals. Sent by hand for both agents or with an
// early warning for the one whose limit runs out; withdrawn by hand or when the limit was reset
// early. Log lines are the only report. Runs on the GUI thread; the files are small and written
// at once.

#include "Tavrin/Usage/PauseSignal.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class UsageStore;

class SaveAndPause final {
public:
    // The ids of the project pauses of the remote orders that are active at a time; their
    // delivery markers share the folder and must stay.
    using ProjectPauses = std::function<QSet<QString>(const QDateTime& now)>;

    // `usage` must outlive this.
    explicit SaveAndPause(UsageStore& usage);

    void setProjectPauses(ProjectPauses pauses) { m_projectPauses = std::move(pauses); }

    // Reads each agent's signal file and keeps the signals that last beyond `now`.
    void load(const QDateTime& now);
    // Writes a signal for each tool in turn; without `resetsAt` the tool's worst reading tells
    // when it is free again. A signal that cannot be written keeps the tool's earlier one.
    // Then the markers of signals no longer recorded go.
    void send(const std::vector<PauseSignal::Tool>& tools, std::optional<double> minutes,
              std::optional<QDateTime> resetsAt, const QDateTime& now);
    // Removes every signal file and record, then the markers but those of project pauses.
    void clear(const QDateTime& now);
    // Removes one agent's signal file and record (its limit was lifted); no tidying.
    void withdraw(PauseSignal::Tool tool);

private:
    Q_DISABLE_COPY_MOVE(SaveAndPause)

    std::optional<QDateTime> worstReset(PauseSignal::Tool tool) const;

    UsageStore& m_usage;
    ProjectPauses m_projectPauses = [](const QDateTime&) { return QSet<QString>(); };
};

} // namespace tavrin
