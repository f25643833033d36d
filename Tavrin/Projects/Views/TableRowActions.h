#pragma once

// The project table wired to the row actions: the clicks on a row's cells, its context menu
// (also the steering cell's pull-down) and the double click. The actions look their rows up in
// the table's model, so a row that went away in the meantime does nothing.

#include "Tavrin/Projects/RowActions.h"

namespace tavrin {

class ProjectTableModel;
class ProjectTableView;

// The model's local projects and GitHub-only repositories, found through its identifier index,
// as the actions read them; the model must outlive the actions.
RowActions::Rows tableRows(const ProjectTableModel& model);

// The table's hooks to `actions`, which must outlive the table.
void connectRowActions(ProjectTableView& table, RowActions& actions);

} // namespace tavrin
