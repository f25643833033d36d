/*
 * Walks the node list of a brain graph from front to back to answer a title search and to word the
 * page's one-line texts. The functions hold no state; the id that firstMatch finds is the kind of
 * value selectionLine takes as its selection. trimBlanks stands apart: it works on bare text and
 * also serves the reading of pubspec files.
 */
#include "Tavrin/Brain/BrainSearch.h"

#include <QStringList>

namespace tavrin::BrainSearch {

std::optional<QString> firstMatch(const BrainGraph& graph, const QString& text)
{
    const QString wanted = text.trimmed();
    // Every title contains the empty string, so without this a blank search would return the first
    // node.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const BrainGraph::Node& node : graph.nodes) {
        if (node.title.contains(wanted, Qt::CaseInsensitive))
            return node.id;
    }
    return std::nullopt;
}

QString trimBlanks(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString summary(const BrainGraph& graph)
{
    QHash<BrainGraph::NodeKind, qsizetype> counts;
    for (const BrainGraph::Node& node : graph.nodes)
        ++counts[node.kind];
    QStringList parts{QString::number(counts.value(BrainGraph::NodeKind::Projekt)) + QStringLiteral(" projects")};
    // Three projects, no themes and two ideas give "3 projects · 2 ideas · no themes yet".
    const auto add = [&](BrainGraph::NodeKind kind, const QString& word) {
        if (counts.value(kind) > 0)
            parts << QString::number(counts.value(kind)) + word;
    };
    add(BrainGraph::NodeKind::Thema, QStringLiteral(" themes"));
    add(BrainGraph::NodeKind::Technik, QStringLiteral(" technology"));
    add(BrainGraph::NodeKind::Idee, QStringLiteral(" ideas"));
    if (counts.value(BrainGraph::NodeKind::Thema) == 0)
        parts << QStringLiteral("no themes yet");
    return parts.join(QStringLiteral(" · "));
}

QString selectionLine(const BrainGraph& graph, const std::optional<QString>& id)
{
    // An id the graph does not hold, such as one kept from before a rebuild, falls through to the
    // hint.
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
