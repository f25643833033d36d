/*
 * Turns search hits and one tag's capabilities into list rows, and puts the counts above them into
 * words. Both row makers go through one helper, so their rows share layout and actions and differ
 * in key and trailing text. Everything is computed from the arguments, so the functions can be
 * called in any order.
 */
#include "Tavrin/Knowledge/Views/KnowledgeRows.h"

#include "common/PlatformText.h"

#include <QSet>

#include <algorithm>

namespace tavrin::knowledgeRows {

namespace {

ListRow capabilityRow(const QString& key, const ProjectCapability& item, const QString& trailing)
{
    // The key has to differ from row to row, because two rows may carry the same capability name
    // and path.
    ListRow row = ListRow::item(key, item.capability.name, item.capability.detail, std::nullopt, {});
    row.titleLines = 2;
    row.markSpace = false;
    row.trailing = trailing;
    row.pills = QStringList(item.capability.tags.begin(), item.capability.tags.end());
    row.tooltip = item.path;
    const QString shown = PlatformText::shown(showFolder);
    // The raw constants stay the first argument, so a row's action can be compared with showFolder
    // or openEditor; the text from PlatformText::shown is passed separately.
    row.actions = {RowAction::trailingSymbol(showFolder, QStringLiteral("folder"), shown),
                   RowAction::trailingSymbol(openEditor, QStringLiteral("pencil.and.scribble"), openEditor)};
    return row;
}

} // namespace

int relevance(float score)
{
    // The cast cuts before the clamp: 0.875 gives 87.5 and then 87, while -0.2 gives -20 and then
    // 0.
    return std::clamp(int(score * 100), 0, 100);
}

std::vector<ListRow> hitRows(const std::vector<CapabilityHit>& hits)
{
    std::vector<ListRow> rows;
    for (size_t i = 0; i < hits.size(); ++i) {
        const CapabilityHit& hit = hits[i];
        // The number in the key is the hit's place in the input, so several hits from one project
        // stay apart.
        rows.push_back(capabilityRow(
            QStringLiteral("hit:") + QString::number(i), {hit.project, hit.path, hit.capability},
            hit.project + QStringLiteral(" · ") + QString::number(relevance(hit.score)) + QStringLiteral("% match")));
    }
    return rows;
}

std::vector<ListRow> tagRows(const std::vector<ProjectCapability>& capabilities)
{
    std::vector<ListRow> rows;
    for (size_t i = 0; i < capabilities.size(); ++i)
        rows.push_back(
            capabilityRow(QStringLiteral("tag:") + QString::number(i), capabilities[i], capabilities[i].project));
    return rows;
}

QString resultsHeader(const QString& query, qsizetype count)
{
    if (count == 0)
        return QStringLiteral("No matches for “") + query + QStringLiteral("”.");
    return QString::number(count) + QStringLiteral(" matches");
}

QString mapHeader(qsizetype rows, const TagUniverse& universe)
{
    return QStringLiteral("Top %1 of %2 tags · %3 capabilities · %4 projects")
        .arg(rows)
        .arg(universe.tags)
        .arg(universe.capabilities)
        .arg(universe.projects);
}

QString tagHeader(const std::vector<ProjectCapability>& capabilities)
{
    // Counts projects by path, so two projects with the same name still count as two. Three
    // capabilities under two paths read "3 capabilities · 2 projects".
    QSet<QString> paths;
    for (const ProjectCapability& item : capabilities)
        paths.insert(item.path);
    return QStringLiteral("%1 capabilities · %2 projects").arg(capabilities.size()).arg(paths.size());
}

} // namespace tavrin::knowledgeRows
