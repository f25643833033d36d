/*
 * Answers what the sidebar and list column show for a steering list, computed from the rows passed
 * in and without state of its own. Counting and filtering are left to VerdictRows, while badge
 * passes its count on to countBadge, so both entry points share one rule for hiding and alerting.
 * Lists outside the steering get no badge, no subtitle and a row count of -1.
 */
#include "Tavrin/Steering/SteeringLists.h"

#include "Tavrin/SteeringDigests/VerdictRows.h"

namespace tavrin::SteeringLists {

namespace {

bool isVerdictList(MainList list)
{
    return list == MainList::Weiter || list == MainList::Park || list == MainList::Stopp
        || list == MainList::Unentschieden;
}

std::optional<SidebarHint> count(qsizetype rows, bool alert)
{
    if (rows <= 0)
        return std::nullopt;
    return SidebarHint{QString::number(rows), alert};
}

} // namespace

const std::array<MainList, 5>& lists()
{
    // Built once and returned by reference, so callers may keep the reference.
    static const std::array<MainList, 5> lists{MainList::Weiter, MainList::Park, MainList::Stopp,
                                               MainList::Unentschieden, MainList::Alle};
    return lists;
}

std::optional<SidebarHint> badge(MainList list, const Rows& items, qint64 maxActiveProjects, const QDateTime& now)
{
    // The badge for All ignores the search and counts every row, whereas rowCount applies the
    // search.
    const qsizetype rows = list == MainList::Alle ? qsizetype(items.size())
        : isVerdictList(list)                     ? VerdictRows::verdictCount(items, list, now)
                                                  : 0;
    return countBadge(list, rows, maxActiveProjects);
}

std::optional<SidebarHint> countBadge(MainList list, qsizetype rows, qint64 maxActiveProjects)
{
    if (list == MainList::Alle)
        return count(rows, false);
    if (!isVerdictList(list))
        return std::nullopt;
    // The alert needs more rows than the limit: with a limit of 7, 7 rows are plain and 8 alert.
    return count(rows, list == MainList::Weiter && rows > maxActiveProjects);
}

std::optional<QString> subtitle(MainList list, qint64 maxActiveProjects, const QString& search)
{
    if (list == MainList::Weiter)
        return QStringLiteral("What you want to go on with — at most ") + QString::number(maxActiveProjects) + u'.';
    if (list == MainList::Alle && !search.isEmpty())
        return QStringLiteral("Search: “") + search
            + QStringLiteral("” — in names, descriptions, READMEs and verdicts.");
    return std::nullopt;
}

qsizetype rowCount(MainList list, const Rows& items, const QString& search,
                   const QHash<QString, ProjectSearch::Doc>& searchDocs, const QDateTime& now)
{
    if (list == MainList::Alle)
        return qsizetype(VerdictRows::allProjectRows(items, search, searchDocs).size());
    // -1 tells a foreign list apart from a steering list that is merely empty, which gives 0.
    if (!isVerdictList(list))
        return -1;
    return VerdictRows::verdictCount(items, list, now);
}

std::optional<QString> verdictLabel(const SteeringItem& item, const QDateTime& now)
{
    // Must come before the switch, which dereferences the decision.
    if (!item.hasDecision(now))
        return QStringLiteral("no verdict yet");
    switch (item.decision->verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return std::nullopt;
    case PortfolioDecision::Verdict::Park:
        return QStringLiteral("parked");
    case PortfolioDecision::Verdict::Stopp:
        return QStringLiteral("stopped");
    case PortfolioDecision::Verdict::Merge:
        return QStringLiteral("marked to merge");
    }
    return std::nullopt;
}

} // namespace tavrin::SteeringLists
