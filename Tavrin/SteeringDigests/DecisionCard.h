#pragma once

// The summary of the open steering proposals on Decide Today: how many wait with each
// confidence, how many are decided and ready to archive, and at most eight rows, one per proposed
// verdict and confidence (clear and likely only), each with its count and the reason of the rule
// behind most of them. Pure: built from the steering rows, or from the tallies kept beside them.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringTallies.h"

#include <QDateTime>

#include <vector>

namespace tavrin {

struct DecisionCard {
    struct Row {
        PortfolioDecision::Verdict verdict = PortfolioDecision::Verdict::Weiter;
        SteeringEngine::Confidence confidence = SteeringEngine::Confidence::Klar;
        qsizetype count = 0;
        QString reason;

        bool operator==(const Row&) const = default;
    };

    std::vector<Row> rows; // clear before likely, then the larger count first
    qsizetype clear = 0;
    qsizetype likely = 0;
    qsizetype open = 0;
    qsizetype decided = 0;
    qsizetype readyToArchive = 0;

    // From `kept` where those hold for the rows at `now`, else from a pass over every row.
    static DecisionCard make(const std::vector<SteeringItem>& items, const QDateTime& now,
                             const SteeringTallies* kept = nullptr);
    // "worked on recently" for "active"; empty for a rule without a short reason.
    static QString ruleReason(const QString& rule);

    bool operator==(const DecisionCard&) const = default;
};

} // namespace tavrin
