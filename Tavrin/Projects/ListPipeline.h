#pragma once

// From the store's ranked projects to the rows of the project table, in three steps that keep
// the store's order: the folder filter and the search (words joined by AND, each found in the
// project's search document or its squashed form, AI hits passing whatever the text, the
// steering texts as a last chance), then the retired filter, the steering slice and the
// verdict, then the rows: local projects first, GitHub-only repositories after them.
// The display order is the table's own sort.

#include "Tavrin/Projects/ListFilters.h"
#include "Tavrin/Projects/TableRow.h"
#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/PriorityProject.h"
#include "Tavrin/Store/ProjectSearch.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <vector>

namespace tavrin {

// What the pipeline reads; the references must outlive the call.
struct ListInputs {
    const std::vector<PriorityProject>& projects;
    const std::vector<SteeringItem>& steering;
    // The steering rows by project id, the first of equal ids.
    const QHash<QUuid, const SteeringItem*>& steeringById;
    const std::vector<GitHubRepo>& remoteOnly;
    const QHash<QString, ProjectSearch::Doc>& searchDocs;
    // The paths of the AI's hits for the search text (empty unless they belong to it).
    const QSet<QString>& aiHitPaths;
    QDateTime now;
};

// What the page shows, from the same pass: the searched projects (the funnel bar's), the
// filtered ones (the toolbar's count and the steering bar's visible rows) and the rows.
struct ListResult {
    std::vector<PriorityProject> searched;
    std::vector<PriorityProject> filtered;
    std::vector<TableRow> rows;
};

namespace ListPipeline {

QHash<QUuid, const SteeringItem*> byId(const std::vector<SteeringItem>& items);
std::vector<PriorityProject> searched(const ListInputs& in, const ListFilters& filters);
std::vector<PriorityProject> filtered(const std::vector<PriorityProject>& projects, const ListInputs& in,
                                      const ListFilters& filters);
std::vector<TableRow> rows(const std::vector<PriorityProject>& filtered, const ListInputs& in,
                           const ListFilters& filters);
ListResult run(const ListInputs& in, const ListFilters& filters);
// The steering rows of the filtered projects in their order, none under GitHub Only.
std::vector<SteeringItem> visibleSteering(const std::vector<PriorityProject>& filtered, const ListInputs& in,
                                          const ListFilters& filters);

} // namespace ListPipeline

} // namespace tavrin
