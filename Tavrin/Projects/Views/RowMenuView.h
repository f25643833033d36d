#pragma once

// A project row's steering menu on screen: the entries of RowMenu as menu actions, each
// handed back to the row actions when chosen.

#include "Tavrin/Projects/RowMenuEntry.h"

#include <vector>

class QMenu;

namespace tavrin {

class RowActions;

namespace RowMenuView {

// Appends the entries to `menu`; the menu keeps copies, so it outlives the entry list.
void fill(QMenu& menu, const std::vector<RowMenuEntry>& entries, RowActions& actions);

} // namespace RowMenuView

} // namespace tavrin
