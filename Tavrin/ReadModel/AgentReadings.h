#pragma once

// What a glance at the coding agents shows: the Claude Code sessions running on this computer
// (whether each waits for the user) and the highest used share of each agent's limit windows.
// Filled by the usage slice; read by the keypad's keys.

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct AgentReadings {
    struct Session {
        QString name;
        // May be empty: the process id names the session then.
        QString sessionId;
        qint64 pid = 0;
        bool waiting = false;
    };
    std::vector<Session> claudeSessions;
    // In percent; none without a reading.
    std::optional<double> claudeWorstPercent;
    std::optional<double> codexWorstPercent;
};

} // namespace tavrin
