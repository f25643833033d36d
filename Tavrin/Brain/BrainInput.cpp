/*
 * Joins the store's rows with their steering items by id and with their themes by path, and turns
 * finds into ideas. Rows without a match still become projects, and retired ones are only marked,
 * since BrainGraph::build() does the filtering.
 */
#include "Tavrin/Brain/BrainInput.h"

namespace tavrin {

BrainInput BrainInput::gather(const std::vector<FolderCache>& rows, const std::vector<SteeringItem>& steering,
                              const QMap<QString, QStringList>& themes, const std::vector<Find>& finds,
                              std::vector<BrainGraph::Cluster> clusters, const QDateTime& now)
{
    // Points into `steering`; the first item for an id wins.
    QHash<QUuid, const SteeringItem*> items;
    for (const SteeringItem& item : steering) {
        if (!items.contains(item.id))
            items.insert(item.id, &item);
    }
    BrainInput input;
    for (const FolderCache& row : rows) {
        BrainGraph::ProjectInput project{row.id, row.displayName, row.path, std::nullopt, std::nullopt, {}, {}, false};
        if (const SteeringItem* item = items.value(row.id)) {
            // Only a decision that hasDecision() accepts for `now` is read.
            if (item->hasDecision(now)) {
                project.verdict = item->decision->verdict;
                project.mergeInto = item->decision->mergeInto;
            }
            // A merge proposal lends its target when no decision has set one; its verdict is not
            // taken over.
            if (!project.mergeInto && item->proposal.verdict == PortfolioDecision::Verdict::Merge)
                project.mergeInto = item->proposal.mergeInto;
        }
        if (row.data && row.data->report && row.data->report->capabilities) {
            // Tags may repeat across capabilities; BrainGraph::build() counts each technology once
            // per project.
            for (const Capability& capability : *row.data->report->capabilities)
                project.tags << QStringList(capability.tags.begin(), capability.tags.end());
        }
        project.topics = themes.value(row.path);
        project.retired = row.data && row.data->retired.value_or(false);
        input.projects.push_back(std::move(project));
    }
    for (const Find& find : finds) {
        // A find without a title shows its raw value.
        BrainGraph::IdeaInput idea{
            find.id.toString(QUuid::WithoutBraces).toUpper(), find.title.value_or(find.rawValue), {}};
        for (const Find::Related& related : find.related)
            idea.relatedProjects << related.project;
        input.ideas.push_back(std::move(idea));
    }
    input.clusters = std::move(clusters);
    return input;
}

} // namespace tavrin
