#pragma once

// Small steering rows and project rows for the table tests.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace tavrin::test {

inline QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate).toUTC();
}

// A project row whose record is edited by `edit`; no record when `edit` is empty.
inline FolderCache folder(const QString& name, const std::function<void(WibbeltData&)>& edit = {})
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = QStringLiteral("/work/projects/") + name;
    if (edit) {
        WibbeltData data;
        data.projectPath = row.path;
        edit(data);
        row.data = data;
    }
    return row;
}

inline PortfolioDecision decision(PortfolioDecision::Verdict verdict,
                                  PortfolioDecision::Source source = PortfolioDecision::Source::User,
                                  std::optional<QString> reviewAt = std::nullopt)
{
    PortfolioDecision d;
    d.verdict = verdict;
    d.reason = QStringLiteral("Decided by you");
    d.source = source;
    d.decidedAt = QStringLiteral("2025-01-01T00:00:00Z");
    d.reviewAt = std::move(reviewAt);
    return d;
}

// A steering row with a proposal of that verdict, confidence and rule.
struct Row {
    SteeringItem item;

    explicit Row(const QString& name, PortfolioDecision::Verdict proposed = PortfolioDecision::Verdict::Weiter,
                 SteeringEngine::Confidence confidence = SteeringEngine::Confidence::Klar,
                 const QString& rule = QStringLiteral("active"))
    {
        item.id = QUuid::createUuid();
        item.name = name;
        item.path = QStringLiteral("/work/projects/") + name;
        item.proposal.verdict = proposed;
        item.proposal.confidence = confidence;
        item.proposal.rule = rule;
    }
    Row& decided(PortfolioDecision d) { return item.decision = std::move(d), *this; }
    Row& dueParked()
    {
        return decided(decision(PortfolioDecision::Verdict::Park, PortfolioDecision::Source::User,
                                QStringLiteral("2025-02-01T00:00:00Z")));
    }
    Row& frozen() { return item.frozen = true, *this; }
    Row& legacy() { return item.legacyDecided = true, *this; }
    Row& gem(qint64 v) { return item.gemScore = v, *this; }
    Row& stale(qint64 v) { return item.staleDays = v, *this; }
    Row& foreign() { return item.origin = RepoOrigin::Foreign, *this; }
    Row& fork() { return item.isFork = true, *this; }
    Row& inProgress() { return item.inProgressSince = QStringLiteral("2025-01-02T00:00:00Z"), *this; }
    Row& reasons(QStringList r) { return item.proposal.reasons = std::move(r), *this; }
    operator SteeringItem() const { return item; }
};

// "Now" for the row tests: after the due parks' review date of 2025-02-01.
inline QDateTime rowsNow()
{
    return at("2025-03-01T00:00:00Z");
}

// One row of each verdict (shop continues, blog parked, old stopped, twin to merge), a park past
// its review (due) and an undecided row (new).
inline std::vector<SteeringItem> oneOfEach()
{
    using Verdict = PortfolioDecision::Verdict;
    return {Row(QStringLiteral("shop")).decided(decision(Verdict::Weiter)),
            Row(QStringLiteral("blog")).decided(decision(Verdict::Park)),
            Row(QStringLiteral("old")).decided(decision(Verdict::Stopp)),
            Row(QStringLiteral("twin")).decided(decision(Verdict::Merge)),
            Row(QStringLiteral("due")).dueParked(),
            Row(QStringLiteral("new"))};
}

inline QStringList names(const std::vector<SteeringItem>& rows)
{
    QStringList result;
    for (const SteeringItem& row : rows)
        result << row.name;
    return result;
}

} // namespace tavrin::test

Q_DECLARE_METATYPE(tavrin::SteeringItem)
Q_DECLARE_METATYPE(std::vector<tavrin::SteeringItem>)
