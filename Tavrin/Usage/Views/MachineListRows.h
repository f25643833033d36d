#pragma once

// The lines of the This Computer list that the agents' usage gives, in its "AI Limits" area: the
// Claude limits, the Codex limits (only with a reading) and today's Claude tokens, each
// opening its page. Their titles and the colour of their share turn at 80 % and 95 % of a limit.
// Pure, so that it is tested as a table.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Usage/TokenSummary.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tavrin::MachineListRows {

struct Inputs {
    std::optional<ClaudeUsage::Limits> claudeLimits;
    std::optional<ClaudeUsage::Limits> codexLimits;
    std::optional<ClaudeUsage::Summary> claudeTokens;
    QDateTime now;
};

std::vector<ListRow> rows(const Inputs& inputs);

// "Claude limit almost reached" at 95 % or more, "… getting tight" at 80 % or more, else
// "<tool> limits" (also without a reading).
QString limitTitle(const QString& tool, const std::optional<ClaudeUsage::Reading>& worst);
// The Claude limits row's second line: no values yet, one window with its reset, or every
// window and when the worst one frees up.
QString claudeSubtitle(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now);

} // namespace tavrin::MachineListRows
