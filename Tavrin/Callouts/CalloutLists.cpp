#include "Tavrin/Callouts/CalloutLists.h"

#include <algorithm>

namespace tavrin::calloutLists {

namespace {

template <typename Keep>
std::vector<Find> kept(const std::vector<Find>& finds, Keep keep)
{
    std::vector<Find> list;
    for (const Find& find : finds) {
        if (keep(find))
            list.push_back(find);
    }
    return list;
}

// Kept unless decided: no decision, or a park whose review date has come.
bool isRecent(const SteeringItem& row, const QDateTime& now)
{
    if (row.legacyDecided || row.frozen || !row.staleDays || *row.staleDays >= 15)
        return false;
    return !row.decision || row.reviewDue(now);
}

} // namespace

bool isOpen(const Find& find)
{
    return !find.isClosed();
}

bool inInbox(const Find& find)
{
    return find.inEingang();
}

bool isResource(const Find& find)
{
    return isOpen(find) && find.isResource();
}

bool countsAsOpenWork(const Find& find)
{
    return isOpen(find) && !find.isResource();
}

std::vector<Find> inbox(const std::vector<Find>& finds)
{
    return kept(finds, &inInbox);
}

std::vector<Find> resources(const std::vector<Find>& finds)
{
    return kept(finds, &isResource);
}

std::vector<Find> archived(const std::vector<Find>& finds)
{
    return kept(finds, [](const Find& find) { return !isOpen(find); });
}

std::vector<Find> forProject(const std::vector<Find>& finds, const QString& path)
{
    return kept(finds, [&path](const Find& find) { return find.project == path; });
}

std::vector<Find> forArea(const std::vector<Find>& finds, const QUuid& area, const QSet<QString>& areaProjectPaths)
{
    return kept(finds, [&](const Find& find) {
        return find.area == area || (find.project && areaProjectPaths.contains(*find.project));
    });
}

ParaProjects paraProjectRows(const std::vector<Find>& finds, const std::vector<SteeringItem>& steering,
                             std::vector<SteeringItem> weiter, const QDateTime& now)
{
    ParaProjects rows;
    for (const Find& find : finds) {
        if (find.project && countsAsOpenWork(find))
            ++rows.openZurufe[*find.project];
    }
    QSet<QString> placed;
    for (const SteeringItem& row : weiter)
        placed.insert(row.path);
    rows.weiter = std::move(weiter);
    for (const SteeringItem& row : steering) {
        if (!placed.contains(row.path) && rows.openZurufe.contains(row.path))
            rows.withZurufe.push_back(row);
    }
    std::stable_sort(rows.withZurufe.begin(), rows.withZurufe.end(), [&rows](const auto& a, const auto& b) {
        return rows.openZurufe.value(a.path) > rows.openZurufe.value(b.path);
    });
    for (const SteeringItem& row : rows.withZurufe)
        placed.insert(row.path);
    for (const SteeringItem& row : steering) {
        if (!placed.contains(row.path) && isRecent(row, now))
            rows.recent.push_back(row);
    }
    std::stable_sort(rows.recent.begin(), rows.recent.end(),
                     [](const auto& a, const auto& b) { return *a.staleDays < *b.staleDays; });
    return rows;
}

qsizetype paraProjectCount(const std::vector<Find>& finds, const std::vector<SteeringItem>& steering,
                           const std::function<bool(const SteeringItem&)>& onWeiter, const QDateTime& now)
{
    QSet<QString> withOpenWork;
    for (const Find& find : finds) {
        if (find.project && countsAsOpenWork(find))
            withOpenWork.insert(*find.project);
    }
    qsizetype count = 0;
    QSet<QString> weiterPaths;
    for (const SteeringItem& row : steering) {
        if (onWeiter(row)) {
            weiterPaths.insert(row.path);
            ++count;
        }
    }
    // As the overview places them: a project once, first among those to continue, then among
    // those with open callouts, then among the recent ones.
    for (const SteeringItem& row : steering) {
        if (onWeiter(row) || weiterPaths.contains(row.path))
            continue;
        if (withOpenWork.contains(row.path) || isRecent(row, now))
            ++count;
    }
    return count;
}

} // namespace tavrin::calloutLists
