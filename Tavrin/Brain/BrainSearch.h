#pragma once

// Which node a search of the brain page finds, and how the selection is summed up. Pure.

#include "Tavrin/Brain/BrainGraph.h"

#include <QString>

#include <optional>

namespace tavrin::BrainSearch {

// The first node, in graph order, whose title holds the text regardless of case; none for a
// blank text or no match.
std::optional<QString> firstMatch(const BrainGraph& graph, const QString& text);
// The text without spaces and tabs at either end; line breaks stay.
QString trimBlanks(const QString& text);
// "N projects · N themes · N technology · N ideas", the kinds without nodes left out but the
// projects, and "no themes yet" while there is no theme.
QString summary(const BrainGraph& graph);
// "TITLE · KIND · N links", or the hint while nothing is selected.
QString selectionLine(const BrainGraph& graph, const std::optional<QString>& id);

} // namespace tavrin::BrainSearch
