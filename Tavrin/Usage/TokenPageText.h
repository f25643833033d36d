#pragma once

// The texts of the Claude token page: the chosen period, the summary lines, the rows per
// project and per model and the footnote. Pure; token numbers in the compact form ("12k").

#include "Tavrin/Usage/LineText.h"
#include "Tavrin/Usage/TokenPeriod.h"
#include "Tavrin/Usage/TokenProject.h"
#include "Tavrin/Usage/TokenSummary.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace tavrin::TokenPageText {

using ClaudeTokenHistory::Period;
using ClaudeTokenHistory::PeriodSummary;

// The defaults key that keeps the chosen period.
QString periodKey();
// A stored period's raw text; anything unknown is today.
Period periodOf(const QString& raw);
// "Today", "Week", "Month", "Year".
QString periodLabel(Period period);

// "counting" before the first summary, else "counted 2 minutes ago".
QString when(const std::optional<ClaudeUsage::Summary>& summary, const QDateTime& now);
// "Week: 18M · last 5 h 2.1M"; absent with neither summary.
std::optional<QString> meta(const std::optional<ClaudeUsage::Summary>& summary,
                            const std::optional<PeriodSummary>& period);
// "Counted from Dec 3, 2026 — …" when the period begins before the history does: the history
// began with the first session log, or Claude Code deleted the logs before it.
std::optional<QString> countedFrom(const PeriodSummary& period, const QDateTime& now, const QTimeZone& zone);
// What the page says when no project used tokens in the period.
QString emptyText(Period period);
// How many project rows the period shows at most.
qsizetype projectRowLimit(Period period);
// A model's counted tokens " · of which output " its output.
LineText modelLine(const ClaudeUsage::NamedTally& model);
// The explanation below the lists, with today's cache reads when there is a summary.
QString footnote(const std::optional<ClaudeUsage::Summary>& summary);
// "2026-12-03" → "Dec 3, 2026"; anything else unchanged.
QString dayLabel(const QString& key);

// One project row: its name, counted tokens, the project it opens and its hover text.
struct ProjectRow {
    LineText line;
    std::optional<QUuid> project;
    QString tip;
    bool operator==(const ProjectRow&) const = default;
};
ProjectRow projectRow(const ClaudeUsage::NamedTally& folder, const std::vector<TokenProject::Place>& projects,
                      const QString& home);

} // namespace tavrin::TokenPageText
