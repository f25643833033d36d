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

// The open callouts of each project that has any.
QHash<QString, qsizetype> openWorkByProject(const std::vector<Find>& finds)
{
    QHash<QString, qsizetype> open;
    for (const Find& find : finds) {
        if (find.project && countsAsOpenWork(find))
            ++open[*find.project];
    }
    return open;
}

enum class Place { elsewhere, withZurufe, recent };

// Where the overview places a steering row that is not on its list to continue: a project once,
// so never where one of its rows is to continue, first among those with open callouts, then
// among the recent ones.
Place placeOf(const SteeringItem& row, const QSet<QString>& continuingPaths, const QHash<QString, qsizetype>& openWork,
              const QDateTime& now)
{
    if (continuingPaths.contains(row.path))
        return Place::elsewhere;
    if (openWork.contains(row.path))
        return Place::withZurufe;
    return isRecent(row, now) ? Place::recent : Place::elsewhere;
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
    rows.openZurufe = openWorkByProject(finds);
    QSet<QString> continuingPaths;
    for (const SteeringItem& row : weiter)
        continuingPaths.insert(row.path);
    rows.weiter = std::move(weiter);
    for (const SteeringItem& row : steering) {
        switch (placeOf(row, continuingPaths, rows.openZurufe, now)) {
        case Place::withZurufe:
            rows.withZurufe.push_back(row);
            break;
        case Place::recent:
            rows.recent.push_back(row);
            break;
        case Place::elsewhere:
            break;
        }
    }
    std::stable_sort(rows.withZurufe.begin(), rows.withZurufe.end(), [&rows](const auto& a, const auto& b) {
        return rows.openZurufe.value(a.path) > rows.openZurufe.value(b.path);
    });
    std::stable_sort(rows.recent.begin(), rows.recent.end(),
                     [](const auto& a, const auto& b) { return *a.staleDays < *b.staleDays; });
    return rows;
}

qsizetype paraProjectCount(const std::vector<Find>& finds, const std::vector<SteeringItem>& steering,
                           const std::function<bool(const SteeringItem&)>& onWeiter, const QDateTime& now)
{
    const QHash<QString, qsizetype> openWork = openWorkByProject(finds);
    // The rows off Continue that could count (open work, recent) are few: only their folders are
    // looked for among the continued rows, which move every row of a folder elsewhere.
    qsizetype count = 0;
    std::vector<bool> continued(steering.size());
    std::vector<const SteeringItem*> others;
    for (size_t at = 0; at < steering.size(); ++at) {
        const SteeringItem& row = steering[at];
        continued[at] = onWeiter(row);
        if (continued[at])
            ++count;
        else if (openWork.contains(row.path) || isRecent(row, now))
            others.push_back(&row);
    }
    if (others.empty())
        return count;
    QSet<QString> otherPaths;
    for (const SteeringItem* row : others)
        otherPaths.insert(row->path);
    QSet<QString> continuingPaths;
    for (size_t at = 0; at < steering.size(); ++at)
        if (continued[at] && otherPaths.contains(steering[at].path))
            continuingPaths.insert(steering[at].path);
    return count + std::count_if(others.begin(), others.end(), [&](const SteeringItem* row) {
               return placeOf(*row, continuingPaths, openWork, now) != Place::elsewhere;
           });
}

} // namespace tavrin::calloutLists
