#pragma once

// The project table wired to the row actions: the clicks on a row's cells, its context menu
// (also the steering cell's pull-down) and the double click. The actions look their rows up in
// the table's model, so a row that went away in the meantime does nothing.

#include "Tavrin/Projects/RowActions.h"

#include <memory>

namespace tavrin {

class ProjectTableModel;
class ProjectTableView;
class WibbeltStore;

// The model's local projects and GitHub-only repositories, found through its identifier index,
// as the actions read them; the model must outlive the actions.
RowActions::Rows tableRows(const ProjectTableModel& model);

// The table's hooks to `actions`; the table keeps them alive.
void connectRowActions(ProjectTableView& table, std::shared_ptr<RowActions> actions);
// The running application's row actions for the table: its rows, the desktop, the main
// window's pages and the confirmations over the table's window (projectRowHooks).
void attachRowActions(ProjectTableView& table, WibbeltStore& store);

} // namespace tavrin
