#pragma once

// The read-only summary of one project's `.wibbelt` that the tools show.

#include "portfolio-library/Rorarodor.h"

#include <QString>

#include <optional>

namespace tavrin {

struct ProjectRecord {
    struct Demand {
        std::optional<qint64> score;
        std::optional<QString> verdict;
        std::optional<QString> audience;
        std::optional<QString> riskiestAssumption;
        std::optional<QString> cheapestProofStep;
    };

    QString name; // the last component of the path
    QString path; // as given to load(), unchanged
    std::optional<qint64> impact;
    std::optional<qint64> progress;
    std::optional<qint64> effort;
    std::optional<qint64> staleDays;
    bool retired = false;
    bool frozen = false;
    std::optional<QString> verdict;
    std::optional<QString> mergeInto;
    std::optional<QString> reviewAt;
    std::optional<QString> nextAction;
    std::optional<QString> landingUrl;
    std::optional<Demand> demand;
    std::optional<Rorarodor> rorarodor;

    // Absent when the record cannot be read; the reason is not reported.
    static std::optional<ProjectRecord> load(const QString& path);

    bool isActive() const { return !retired && !frozen; }
    std::optional<QString> effectiveLandingUrl() const;
    QString statusLabel() const;
};

} // namespace tavrin
