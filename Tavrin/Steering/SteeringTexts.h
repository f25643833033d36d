#pragma once

// The texts the steering views show, derived from the rows: the decision block's header and
// lines, the verdict lists' subtitles and headings, and the steering bar's labels. Pure, so that
// they are tested as tables without a display.

#include "Tavrin/ReadModel/CostNote.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/SteeringFilter.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::SteeringTexts {

using Verdict = PortfolioDecision::Verdict;

// "Continue", "Park", "Stop", "Merge → core" ("Merge → ?" without a target).
QString title(Verdict verdict, const std::optional<QString>& mergeInto);
// The choice buttons: "Continue", "Park", "Stop", "Merge…".
QString choiceLabel(Verdict verdict);
// "w", "p", "s", "z": pressed with the command modifier and Shift.
QChar shortcutKey(Verdict verdict);
// "Steering proposal — ⌘⇧P" for the proposed verdict, else "Park — ⌘⇧P".
QString choiceHelp(Verdict verdict, bool proposed);
// The symbol name of a verdict ("play.circle", …); the design kit draws it.
QString symbol(Verdict verdict);

// The decision block's header.
struct Header {
    Verdict symbolVerdict = Verdict::Weiter; // the stored decision's when there is one
    QString title; // "Decided: Park" or "Proposal: Merge → ?"
    std::optional<QString> pill; // "Review date reached" or the confidence label; none when decided
    QString reasons;
};
Header header(const SteeringItem& item, const QDateTime& now);
// "Your decision · on Mar 1, 2025 · review on May 30, 2025" (parts that do not read are left out).
QString decidedLine(const PortfolioDecision& decision);
// "Mar 1, 2025" in the user's time zone.
QString day(const QDateTime& date);

// Verdict list subtitles.
QString undecidedSubtitle(const SteeringItem& item); // "Proposal: Merge into core · reasons"
QString dueParkSubtitle(const SteeringItem& item); // "Stop? · reasons"
QString restingParkSubtitle(const SteeringItem& item); // "Review Mar 1, 2025 · reason"
QString stoppedSubtitle(const SteeringItem& item, const std::optional<QString>& costHint);
// What letting a project go saves, from its cost hint: "still holds cloud services" for the
// bare hint "Cloud services", else "saves " and the hint.
QString costSaving(const QString& costHint);
// The decision block's cost line: "Still holds Supabase, domain shop.com — at least €21/month"
// (no dash part for the bare "Cloud services").
QString costLine(const CostNote& note);
QString allProjectsSubtitle(const SteeringItem& item, const QDateTime& now);
// "2 over your limit of 7 — park what is not up right now."; none at or below the limit.
std::optional<QString> limitWarning(qsizetype continuing, qint64 limit);
// The archive sheet's title: "Archive 3 Projects", "Archive 1 Project".
QString archiveTitle(qsizetype count);
// "Likely proposal · 4".
QString confidenceHeading(SteeringEngine::Confidence confidence, qsizetype count);

// The steering bar.
QString chipLabel(SteeringFilter filter); // "Clear", "Likely", …
QString chipTooltip(SteeringFilter filter, qsizetype over, qint64 limit);
// Rows of the shown ones that await a decision with a proposal to continue.
qsizetype continueCount(const std::vector<SteeringItem>& visible, const QDateTime& now);
// "3 Park · 2 Stop" of a batch's balance.
QString balanceText(const std::vector<std::pair<Verdict, qsizetype>>& balance);

} // namespace tavrin::SteeringTexts
