#pragma once

// One row of the brain's list: a node with its kind, status, number of links and the first
// linked titles. The rows of a graph come most-linked first, equal counts by title in code-point
// order (capitals first), and otherwise in graph order. Pure.

#include "Tavrin/Brain/BrainGraph.h"

#include <QString>

#include <vector>

namespace tavrin {

struct BrainListRow {
    QString id;
    QString title;
    QString kind;
    QString status; // a project's verdict word, "—" for the other kinds
    qsizetype degree = 0;
    QString neighbours; // the first four linked titles

    // The nodes whose title holds `search` (trimmed of spaces and tabs) regardless of case;
    // every node for an empty text.
    static std::vector<BrainListRow> of(const BrainGraph& graph, const QString& search);
    bool operator==(const BrainListRow&) const = default;
};

} // namespace tavrin
