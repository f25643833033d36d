#pragma once

// What the usage slice holds: the agents' limits as last read, Claude Code's token use and the
// running Claude Code sessions with their peeks, with the initial value of each field.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/LimitResets.h"
#include "Tavrin/Usage/PauseSignal.h"
#include "Tavrin/Usage/SessionPeek.h"
#include "Tavrin/Usage/TokenRollup.h"
#include "Tavrin/Usage/TokenSummary.h"

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tavrin {

struct UsageState {
    // Agent limits as last read.
    std::optional<ClaudeUsage::Limits> claudeLimits;
    std::optional<ClaudeUsage::Limits> codexLimits;
    // The save-and-pause signal last written for each agent (expired ones stay until replaced).
    std::map<PauseSignal::Tool, PauseSignal> pauseSignals;
    // The last early reset found per tool ("Claude", "Codex") since launch.
    std::map<QString, LimitResets::Event> earlyResets;

    // Claude Code's token use: today and the last five hours, and the day-by-day history;
    // none before the first token refresh.
    std::optional<ClaudeUsage::Summary> claudeTokens;
    std::optional<ClaudeTokenHistory::Rollup> claudeTokenHistory;
    // True while the history reads the transcripts: the first time, a year of them.
    bool claudeHistoryBuilding = false;

    // The Claude Code sessions running on this computer, waiting ones first, and the peek of
    // each one's transcript by session key.
    std::vector<ClaudeSession> claudeSessions;
    QHash<QString, SessionPeek> sessionPeeks;
};

} // namespace tavrin
