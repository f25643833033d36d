#include "Tavrin/Brain/BrainSearch.h"

namespace tavrin::BrainSearch {

std::optional<QString> firstMatch(const BrainGraph& graph, const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const BrainGraph::Node& node : graph.nodes) {
        if (node.title.contains(wanted, Qt::CaseInsensitive))
            return node.id;
    }
    return std::nullopt;
}

QString selectionLine(const BrainGraph& graph, const std::optional<QString>& id)
{
    if (id) {
        for (const BrainGraph::Node& node : graph.nodes) {
            if (node.id == *id) {
                const qsizetype links = graph.degree(node.id);
                return node.title + QStringLiteral(" · ") + BrainGraph::toString(node.kind) + QStringLiteral(" · ")
                    + QString::number(links) + (links == 1 ? QStringLiteral(" link") : QStringLiteral(" links"));
            }
        }
    }
    return QStringLiteral("Click a dot or search to see what it links to.");
}

} // namespace tavrin::BrainSearch
