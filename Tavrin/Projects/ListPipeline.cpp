/*
 * Narrows the projects in stages and turns the survivors into table rows. run() chains them:
 * searched() applies folder and search text, filtered() applies retirement, steering slice and
 * verdict, and rows() adds the remote repositories that pass their own test. Each stage returns a
 * new vector in input order and leaves the inputs unchanged. visibleSteering() takes the output of
 * filtered(), so the steering items match the local rows.
 */
#include "Tavrin/Projects/ListPipeline.h"

#include "Tavrin/SteeringDigests/SteeringSlices.h"

namespace tavrin::ListPipeline {

namespace {

// The text searched for a project without a search document yet.
bool fallbackMatches(const PriorityProject& p, const QStringList& words)
{
    // The spaces between the parts keep the end of one field and the start of the next from
    // forming a false match.
    const QString text = ProjectSearch::normalize(p.name + u' ' + p.path + u' ' + p.aiNote.value_or(QString()) + u' '
                                                  + p.lastCommitMessage);
    return ProjectSearch::Doc::fromNormalized(text).matches(words);
}

bool passesSearch(const PriorityProject& p, const QString& search, const QStringList& words, const ListInputs& in)
{
    // An AI hit passes even if none of its text matches; the folder test in searched() has already
    // run and still applies.
    if (in.aiHitPaths.contains(p.path))
        return true;
    const auto doc = in.searchDocs.constFind(p.path);
    const bool textMatch = doc != in.searchDocs.cend() ? doc->matches(words) : fallbackMatches(p, words);
    if (textMatch)
        return true;
    // A project without a steering item yields a null pointer here. The item is given the raw
    // search text, not the split words.
    const SteeringItem* item = in.steeringById.value(p.id);
    return item && item->matches(search);
}

bool remotePasses(const GitHubRepo& repo, const ListFilters& filters)
{
    // The whole search text must occur in one piece in the name or slug: "radar cost" does not
    // find "cost-radar".
    if (!filters.search.isEmpty() && !repo.name.contains(filters.search, Qt::CaseInsensitive)
        && !repo.slug.contains(filters.search, Qt::CaseInsensitive))
        return false;
    return !(filters.hideRetired && repo.isArchived);
}

} // namespace

QHash<QUuid, const SteeringItem*> byId(const std::vector<SteeringItem>& items)
{
    QHash<QUuid, const SteeringItem*> map;
    map.reserve(qsizetype(items.size()));
    // The map points into `items`, which must outlive it and must not be resized or reassigned
    // meanwhile. Of several items with the same id the first one wins.
    for (const SteeringItem& item : items)
        if (!map.contains(item.id))
            map.insert(item.id, &item);
    return map;
}

std::vector<PriorityProject> searched(const ListInputs& in, const ListFilters& filters)
{
    std::vector<PriorityProject> kept;
    kept.reserve(in.projects.size());
    // Split once here, as the words are the same for every project.
    const QStringList words = ProjectSearch::words(filters.search);
    for (const PriorityProject& p : in.projects) {
        if (filters.folder && p.parentFolder != *filters.folder)
            continue;
        if (!filters.search.isEmpty() && !passesSearch(p, filters.search, words, in))
            continue;
        kept.push_back(p);
    }
    return kept;
}

std::vector<PriorityProject> filtered(const std::vector<PriorityProject>& projects, const ListInputs& in,
                                      const ListFilters& filters)
{
    // No value means that the steering filter does not narrow the list; an empty set would drop
    // every project.
    const std::optional<QSet<QUuid>> slice = SteeringSlices::ids(filters.steering, in.steering, in.now);
    // A chosen steering filter overrides hideRetired, so retired projects that belong to its slice
    // stay visible.
    const bool dropRetired = filters.hideRetired && filters.steering == SteeringFilter::None;
    std::vector<PriorityProject> kept;
    kept.reserve(projects.size());
    for (const PriorityProject& p : projects) {
        if (dropRetired && p.retired)
            continue;
        if (slice && !slice->contains(p.id))
            continue;
        if (filters.verdict) {
            const SteeringItem* item = in.steeringById.value(p.id);
            // A project without a steering item has no proposal to compare, so any verdict filter
            // drops it.
            if (!item || item->proposal.verdict != *filters.verdict)
                continue;
        }
        kept.push_back(p);
    }
    return kept;
}

std::vector<TableRow> rows(const std::vector<PriorityProject>& filtered, const ListInputs& in,
                           const ListFilters& filters)
{
    std::vector<TableRow> result;
    if (filters.source != SourceFilter::Github) {
        result.reserve(filtered.size());
        for (const PriorityProject& p : filtered)
            result.push_back(TableRow::local(p));
    }
    // Remote rows follow all local ones and appear only without a steering filter. The folder and
    // verdict filters do not affect them.
    if (filters.steering == SteeringFilter::None && filters.source != SourceFilter::Local) {
        for (const GitHubRepo& repo : in.remoteOnly)
            if (remotePasses(repo, filters))
                result.push_back(TableRow::remote(repo));
    }
    return result;
}

ListResult run(const ListInputs& in, const ListFilters& filters)
{
    ListResult result;
    result.searched = searched(in, filters);
    result.filtered = filtered(result.searched, in, filters);
    result.rows = rows(result.filtered, in, filters);
    return result;
}

std::vector<SteeringItem> visibleSteering(const std::vector<PriorityProject>& filtered, const ListInputs& in,
                                          const ListFilters& filters)
{
    std::vector<SteeringItem> visible;
    // Without local rows in the table there is nothing for steering items to accompany.
    if (filters.source == SourceFilter::Github)
        return visible;
    for (const PriorityProject& p : filtered)
        if (const SteeringItem* item = in.steeringById.value(p.id))
            visible.push_back(*item);
    return visible;
}

} // namespace tavrin::ListPipeline
