#pragma once

// The steering decision of one project, with one step of history for undo. Stored in the
// project's record and mirrored into the decision ledger; timestamps stay texts so that an
// unparseable date never makes a decision unreadable.

#include "common/EnumText.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct PortfolioDecision {
    enum class Verdict { Weiter, Park, Stopp, Merge };
    enum class Source { Rule, User };

    // The decision this one replaced; has no history of its own.
    struct Previous {
        Verdict verdict = Verdict::Weiter;
        std::optional<QString> mergeInto;
        QString reason;
        Source source = Source::User;
        QString decidedAt;
        std::optional<QString> reviewAt;

        static Previous fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Previous&) const = default;
    };

    struct Undo;

    Verdict verdict = Verdict::Weiter;
    std::optional<QString> mergeInto;
    QString reason;
    Source source = Source::User;
    QString decidedAt;
    std::optional<QString> reviewAt;
    std::optional<bool> retiredBefore;
    std::optional<Previous> previous;

    static PortfolioDecision fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const PortfolioDecision&) const = default;

    // The stored timestamp form: "2025-03-01T14:05:09Z".
    static QString iso(const QDateTime& date);
    // Whole or fractional seconds; absent when the text is no ISO 8601 timestamp.
    static std::optional<QDateTime> date(const QString& text);

    bool isReviewDue(const QDateTime& now) const;
    Undo undone() const;

    // Labels shown for the verdicts: "Continue", "Park", "Stop", "Merge".
    static QString label(Verdict verdict);
};

// What undoing restores: the decision (none = undecided) and the retired flag.
struct PortfolioDecision::Undo {
    std::optional<PortfolioDecision> decision;
    bool retired = false;
};

template <>
struct EnumText<PortfolioDecision::Verdict> {
    static constexpr std::pair<PortfolioDecision::Verdict, const char*> values[] = {
        {PortfolioDecision::Verdict::Weiter, "weiter"},
        {PortfolioDecision::Verdict::Park, "park"},
        {PortfolioDecision::Verdict::Stopp, "stopp"},
        {PortfolioDecision::Verdict::Merge, "merge"}};
};

template <>
struct EnumText<PortfolioDecision::Source> {
    static constexpr std::pair<PortfolioDecision::Source, const char*> values[] = {
        {PortfolioDecision::Source::Rule, "rule"}, {PortfolioDecision::Source::User, "user"}};
};

} // namespace tavrin
