/*
 * Builds the goal editor's project list by dropping frozen and chosen rows, sorting by name, then
 * filtering in one of two ways depending on the search text.
 */
#include "Tavrin/Goals/GoalProjectSearch.h"

#include "Tavrin/AI/PlainText.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::GoalProjectSearch {

std::vector<SteeringItem> candidates(const std::vector<SteeringItem>& items, const QStringList& chosen,
                                     const QString& query, const QDateTime& now)
{
    std::vector<SteeringItem> rows;
    std::copy_if(items.begin(), items.end(), std::back_inserter(rows),
                 [&](const SteeringItem& item) { return !item.frozen && !chosen.contains(item.path); });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&collator](const SteeringItem& a, const SteeringItem& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    const QString search = plaintext::trimBlanksAndTabs(query);
    if (search.isEmpty()) {
        // hasDecision is tested first, which guards the access to `decision` behind it. This list
        // returns before the limit and may be longer than 30.
        std::erase_if(rows, [&now](const SteeringItem& item) {
            return !item.hasDecision(now) || item.decision->verdict != PortfolioDecision::Verdict::Weiter;
        });
        return rows;
    }
    std::erase_if(rows,
                  [&search](const SteeringItem& item) { return !item.name.contains(search, Qt::CaseInsensitive); });
    // The cut comes after sorting and filtering, so it keeps the first 30 matches by name.
    if (qsizetype(rows.size()) > hitLimit)
        rows.resize(std::size_t(hitLimit));
    return rows;
}

QString nameOf(const std::vector<SteeringItem>& items, const QString& path)
{
    const auto row = std::find_if(items.begin(), items.end(),
                                  [&](const SteeringItem& item) { return item.path == path; });
    // cleanPath drops a trailing slash, which would otherwise leave fileName empty: "/work/site/"
    // gives "site".
    return row != items.end() ? row->name : QFileInfo(QDir::cleanPath(path)).fileName();
}

} // namespace tavrin::GoalProjectSearch
