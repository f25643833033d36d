#pragma once

// A project row's steering menu on screen: the entries of RowMenu as menu actions, each
// handed back to the row actions when chosen.

#include "Tavrin/Projects/RowMenuEntry.h"

#include <vector>

class QMenu;
class QPoint;
class QString;
class QWidget;

namespace tavrin {

class RowActions;

namespace RowMenuView {

// Appends the entries to `menu`; the menu keeps copies, so it outlives the entry list.
void fill(QMenu& menu, const std::vector<RowMenuEntry>& entries, RowActions& actions);
// The row's context menu (RowActions::menuFor) at `globalPos`, rebuilt for this opening; shows
// nothing for a row without one. The menu deletes itself when it closes.
void popup(RowActions& actions, const QString& idPayload, const QPoint& globalPos, QWidget* parent);

} // namespace RowMenuView

} // namespace tavrin
