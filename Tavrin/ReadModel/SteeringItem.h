#pragma once

// One steering row per project: what the rules propose, what was decided, and the facts the
// steering views show beside them. The predicates take the current time, so that a row read
// twice at the same moment always answers the same.

#include "Tavrin/ReadModel/RepoOpenWork.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "Tavrin/ReadModel/SteeringProposal.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct SteeringItem {
    QUuid id;
    QString name;
    QString path;
    SteeringEngine::Proposal proposal;
    std::optional<PortfolioDecision> decision;
    std::optional<qint64> gemScore;
    std::optional<qint64> staleDays;
    std::optional<QString> vision;
    bool legacyDecided = false; // retired or frozen before decisions were recorded
    bool frozen = false;
    RepoOrigin origin = RepoOrigin::Local;
    bool isFork = false;
    std::optional<QString> githubUrl;
    std::optional<RepoOpenWork> openWork;
    std::optional<QString> inProgressSince;

    // A stored park whose review date has come, on a project that is not frozen.
    bool reviewDue(const QDateTime& now) const;
    // A decision that still counts: a due park counts as none, except on a frozen project.
    bool hasDecision(const QDateTime& now) const { return decision && !reviewDue(now); }
    bool inProgress(const QDateTime& now) const;
    // The effective confidence is open: a due park not yet turned into "park-expired", or an
    // open proposal. An open row is never decided by accepting its proposal.
    bool isOpen(const QDateTime& now) const;
    SteeringEngine::Confidence effectiveConfidence(const QDateTime& now) const;
    // Not the user's own: a fork or someone else's repository.
    bool notYours() const { return isFork || origin == RepoOrigin::Foreign; }
    // Waits for a decision: none counts at `now`, and it was not settled before decisions were recorded.
    bool awaitsDecision(const QDateTime& now) const { return !hasDecision(now) && !legacyDecided; }
    // Proposed before the project's first git scan.
    bool unscannedRule() const { return proposal.ruleStartsWith(QLatin1String("unscanned")); }
    // Stopped or merged, not frozen, and the user's to archive (someone else's only when the user
    // decided so).
    bool readyToArchive() const;
    // When the stored park's review falls due and the row turns undecided; none for any other row.
    std::optional<QDateTime> reviewFallsDue() const;
    // The search text in the verdict labels, reasons and merge targets of proposal and decision.
    bool matches(const QString& search) const;

    bool operator==(const SteeringItem&) const = default;
};

} // namespace tavrin
