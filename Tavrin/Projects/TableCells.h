#pragma once

// What each cell of the project table shows for a row and its facts: badges, texts, inks,
// fonts, buttons, tooltips and accessibility texts. Pure; the delegate only paints it.

#include "Tavrin/Projects/RowFacts.h"
#include "Tavrin/Projects/TableCell.h"
#include "Tavrin/Projects/TableColumn.h"
#include "Tavrin/Projects/TableRow.h"

namespace tavrin::TableCells {

TableCell cell(const TableRow& row, const RowFacts& facts, TableColumn column);

// "Continue", "Park", "Stop", or "→ " and the merge target ("?" without one).
QString verdictTitle(PortfolioDecision::Verdict verdict, const std::optional<QString>& mergeInto);
Ink verdictInk(PortfolioDecision::Verdict verdict);
// "decided", "review date", or the proposal's confidence: "clear", "likely", "open".
QString confidenceWord(const SteeringItem& item, const RowFacts& facts);
// Still running, costs, open sessions and the twin, then the goal line or the reasons.
QString steeringDetail(const SteeringItem& item, const RowFacts& facts);

} // namespace tavrin::TableCells
