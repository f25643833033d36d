#pragma once

// The rows of the Costs list: one per dormant project that still holds paid services or domains,
// in the radar's order (the dearest first), each with what it holds, its state and its monthly
// figure by the cost book; a line when nothing is held; the note on where the amounts come from.
// Pure, so that it is tested as a table.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Projects/CostBook.h"
#include "Tavrin/Projects/CostProject.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::CostListRows {

// The project's mark by its folder (its verdict); none for a folder off the steering list.
using MarkOf = std::function<std::optional<RowMark>(const QString& path)>;

// `sorted`: the report's projects in list order; none until the first scan has ended.
std::vector<ListRow> rows(const std::optional<std::vector<CostProject>>& sorted, const CostBook& book,
                          const MarkOf& markOf);
// "Vercel (shared)" for an item another project uses too, else "Vercel: shop-web".
QString itemText(const CostItem& item);

} // namespace tavrin::CostListRows
