/*
 * Turns the graph into sorted list rows: of filters the nodes by title, rowOf fills a row for each
 * one left, and the result is sorted.
 */
#include "Tavrin/Brain/Views/BrainListRow.h"

#include "Tavrin/Brain/BrainSearch.h"
#include "Tavrin/Brain/Views/BrainStyle.h"

#include <QStringList>

#include <algorithm>

namespace tavrin {

namespace {

constexpr qsizetype namedNeighbours = 4;

BrainListRow rowOf(const BrainGraph& graph, const BrainGraph::Node& node)
{
    const auto links = graph.neighbours(node.id);
    QStringList titles;
    // The titles stop at four but the degree counts all links: a node with 7 links shows 7 and
    // four titles.
    for (qsizetype i = 0; i < qsizetype(links.size()) && i < namedNeighbours; ++i)
        titles << links[size_t(i)].first.title;
    return {node.id,
            node.title,
            BrainStyle::kindName(node.kind),
            node.kind == BrainGraph::NodeKind::Projekt ? BrainStyle::status(node) : QStringLiteral("—"),
            qsizetype(links.size()),
            titles.join(QStringLiteral(", "))};
}

} // namespace

std::vector<BrainListRow> BrainListRow::of(const BrainGraph& graph, const QString& search)
{
    const QString wanted = BrainSearch::trimBlanks(search);
    std::vector<BrainListRow> rows;
    for (const BrainGraph::Node& node : graph.nodes) {
        // contains is true for each title when the wanted text is empty, so a search of blanks
        // alone is turned away here and matches nothing.
        if (search.isEmpty() || (!wanted.isEmpty() && node.title.contains(wanted, Qt::CaseInsensitive)))
            rows.push_back(rowOf(graph, node));
    }
    // Degrees 3, 5, 5 with the titles "b", "a", "B" come out as "B", "a", "b".
    std::stable_sort(rows.begin(), rows.end(), [](const BrainListRow& a, const BrainListRow& b) {
        if (a.degree != b.degree)
            return a.degree > b.degree;
        return a.title < b.title; // UTF-16 order: capitals before lower case
    });
    return rows;
}

} // namespace tavrin
