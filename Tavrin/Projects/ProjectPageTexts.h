#pragma once

// What the project page shows, worked out from the steering row and the project's cached
// record: the line of what happens around the project, the work line, the pick-up block and
// the next steps. Pure.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::ProjectPageTexts {

// The time of the project's last commit; absent without record or with an unreadable date.
std::optional<QDateTime> lastCommit(const FolderCache* folder);
// A decision that counts and says Continue.
bool decidedToContinue(const SteeringItem& item, const QDateTime& now);

// "Claude, Codex open · no verdict yet · last commit yesterday", or "No Git scan yet". The
// verdict word comes only with an open agent session.
QString whenLine(const QStringList& sessionTools, const SteeringItem& item, const std::optional<QDateTime>& lastCommit,
                 const QDateTime& now);

// The work line, shown only for a counting Continue on a project that is not frozen.
struct WorkLine {
    QString symbol;
    QString text;
    bool active = false; // in progress: drawn in the primary colour
    bool operator==(const WorkLine&) const = default;
};
bool showsWorkLine(const SteeringItem& item, const QDateTime& now);
// Focus counts for a project In Progress whose exact path the Focus list holds.
WorkLine workLine(const SteeringItem& item, const QStringList& focusPaths, const QDateTime& now);

// The time of the last deep analysis when a later commit exists; absent otherwise, also when
// either date is missing or unreadable or the project's tier is not deep.
std::optional<QDateTime> analysisOutdated(const FolderCache* folder);

// The pick-up block.
struct PickUp {
    enum class FirstButton { None, ContinueInClaude, StartWith };
    // The analysis' words on where to pick up; absent when the report offers none.
    std::optional<QString> text;
    // "From the analysis of Mar 5, 2025, before your latest commits:" while outdated.
    std::optional<QString> outdatedNote;
    // Without a text: the quick rating's note, else "Not analyzed yet.", and "Start Deep Analysis".
    std::optional<QString> fallback;
    bool fallbackIsNote = false;
    FirstButton first = FirstButton::None;
    QString startWithLabel; // "Start with Claude"
    bool analyzeAgain = false;
    bool operator==(const PickUp&) const = default;
};
// The action first, a blank line, then the why; else the vision (even empty), else the note.
std::optional<QString> reEntryText(const std::optional<ReEntryReport>& report);
PickUp pickUp(const FolderCache* folder, bool continuing, const std::optional<QDateTime>& outdated,
              const QString& providerDisplayName);

// The plain facts above a continued project's pick-up text, one line each when known: the last
// commit with its message and how long ago, the files not committed, the commits not pushed,
// the last Claude Code session there, then the hand-over lines of its STATE.md as they stand.
QStringList reEntryFacts(const std::optional<GitSummary>& git, const std::optional<QDateTime>& lastSession,
                         const QStringList& handover, const QDateTime& now);

// At most four roadmap steps, those marked next first, each group in report order.
std::vector<RoadmapItem> nextSteps(const std::optional<ReEntryReport>& report);

} // namespace tavrin::ProjectPageTexts
