/*
 * Gathers the scores of all projects into one running total per key, sorts these areas by average
 * and words the two ends of the list as the summary; separately turns a path list into a
 * comparable string.
 */
#include "Tavrin/Maintenance/MonthlyFacts.h"

#include <algorithm>

namespace tavrin::monthlyFacts {

namespace {

struct Area {
    QString key;
    QString label;
    qint64 total = 0;
    qint64 count = 0;
    // The count is never zero, as an area is created together with its first score. Scores 30, 31
    // and 34 total 95, and 95 / 3 gives 31.
    qint64 average() const { return total / count; }
    QString written() const { return label + QStringLiteral(" ∅") + QString::number(average()); }
};

std::vector<Area> areasInFirstSeenOrder(const std::vector<std::vector<DimensionScore>>& projects)
{
    std::vector<Area> areas;
    for (const std::vector<DimensionScore>& dimensions : projects) {
        for (const DimensionScore& score : dimensions) {
            auto found = std::find_if(areas.begin(), areas.end(), [&](const Area& a) { return a.key == score.key; });
            if (found == areas.end())
                areas.push_back({score.key, score.label, score.value, 1});
            else {
                found->total += score.value;
                ++found->count;
            }
        }
    }
    return areas;
}

} // namespace

std::optional<QString> buildPortfolioSummary(const std::vector<std::vector<DimensionScore>>& projects)
{
    std::vector<Area> areas = areasInFirstSeenOrder(projects);
    if (areas.empty())
        return std::nullopt;
    std::stable_sort(areas.begin(), areas.end(),
                     [](const Area& a, const Area& b) { return a.average() < b.average(); });
    // A single area is named as both weakest and strongest; with two, the second stands on both
    // sides.
    QString weakest = areas.front().written();
    if (areas.size() > 1)
        weakest += QStringLiteral(" · ") + areas[1].written();
    return QStringLiteral("Weakest areas: ") + weakest + QStringLiteral(" — strongest: ") + areas.back().written();
}

QString resonanceFingerprint(QStringList paths)
{
    // Sorts the function's own copy; duplicate paths stay, so a repeated path changes the result.
    paths.sort();
    return paths.join(u'|');
}

} // namespace tavrin::monthlyFacts
