/*
 * Decides from a node's standing, its kind, the zoom and the node count whether its title shows,
 * and shortens long titles.
 */
#include "Tavrin/Brain/BrainLabels.h"

#include "Tavrin/Brain/BrainViewport.h"
#include "common/Text.h"

namespace tavrin::BrainLabels {

bool shown(BrainGraph::NodeKind kind, const Standing& standing, double zoom, qsizetype nodes)
{
    if (standing.faint)
        return false;
    if (standing.selected || standing.matching || kind == BrainGraph::NodeKind::Thema
        || kind == BrainGraph::NodeKind::Technik)
        return true;
    return standing.near || zoom > BrainViewport::labelAllZoom || nodes <= fewNodes;
}

QString text(const QString& title)
{
    // At 36 a cut would save nothing: 35 plus the ellipsis is 36 too.
    if (text::graphemeCount(title) <= 36)
        return title;
    return text::graphemePrefix(title, 35) + QStringLiteral("…");
}

} // namespace tavrin::BrainLabels
