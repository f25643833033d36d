#pragma once

// The order a header click gives the project table. Local projects and GitHub-only
// repositories are sorted apart and the GitHub-only rows always follow every local row; a key
// that does not apply to GitHub-only repositories leaves their order. Stable: equal keys keep
// the rows' current relative order.

#include "Tavrin/Projects/TableColumn.h"
#include "Tavrin/Projects/TableLookups.h"
#include "Tavrin/Projects/TableRow.h"

#include <vector>

namespace tavrin {

struct TableSort {
    SortKey key = SortKey::Name;
    bool ascending = true;

    bool operator==(const TableSort&) const = default;
};

namespace TableSorting {

// What needs a decision ranks lowest: open proposals and due reviews 0–3, likely 10–13,
// clear 20–23, decided 30–33 (the verdict's index added), 99 without a steering row.
int steerRank(const PriorityProject& project, const TableLookups& lookups);
// Without a sort the rows stay as given; with one, locals first, then GitHub-only rows.
void sortRows(std::vector<TableRow>& rows, const std::optional<TableSort>& sort, const TableLookups& lookups);

} // namespace TableSorting

} // namespace tavrin
