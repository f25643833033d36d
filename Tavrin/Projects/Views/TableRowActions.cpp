/*
 * Turns what happens on a table row into calls on one shared RowActions object. The handlers pass
 * on just the row's control identifier, and the lookups from tableRows resolve it against the
 * model when an action asks, so no row or index is kept between events. attachRowActions builds
 * the lookups, adds the cost providers when that slice exists, and gives the finished object to
 * connectRowActions, whose handlers share its ownership.
 */
#include "Tavrin/Projects/Views/TableRowActions.h"

#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/ProjectRowHooks.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "Tavrin/Projects/Views/RowMenuView.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// CellAction grows.
void runCellAction(RowActions& actions, const TableRow& row, CellAction action)
{
    const QString target = row.controlId();
    switch (action) {
    case CellAction::ToggleSelect:
        return actions.checkboxToggled(target);
    case CellAction::OpenDetail:
        return actions.nameClicked(target);
    case CellAction::OpenCommit:
        return actions.commitClicked(target);
    case CellAction::VerdictMenu: // the table pops the menu itself
        return;
    case CellAction::OpenFinder:
        return actions.openFinder(target);
    case CellAction::OpenTerminal:
        return actions.openTerminal(target);
    case CellAction::OpenVSCode:
        return actions.openVSCode(target);
    case CellAction::OpenGitHub:
        return actions.openGitHub(target);
    case CellAction::ToggleRetire:
        return actions.toggleRetire(target);
    case CellAction::RemoteOpen:
        return actions.remoteOpen(target);
    case CellAction::RemoteClone:
        return actions.remoteClone(target);
    case CellAction::RemoteArchive:
        return actions.remoteArchive(target);
    case CellAction::RemoteDelete:
        return actions.remoteDelete(target);
    }
}

} // namespace

RowActions::Rows tableRows(const ProjectTableModel& model)
{
    RowActions::Rows rows;
    // Holds the model by reference but returns a copy of the project, which stays valid when the
    // model's rows change. A negative index and a row whose project() is null both give nullopt.
    rows.local = [&model](const QString& idText) -> std::optional<PriorityProject> {
        const int index = model.rowOfControlId(idText);
        const PriorityProject* project = index < 0 ? nullptr : model.rowAt(index).project();
        return project ? std::optional(*project) : std::nullopt;
    };
    rows.remote = [&model](const QString& slug) -> std::optional<GitHubRepo> {
        const int index = model.rowOfControlId(slug);
        const GitHubRepo* repo = index < 0 ? nullptr : model.rowAt(index).repo();
        return repo ? std::optional(*repo) : std::nullopt;
    };
    return rows;
}

void connectRowActions(ProjectTableView& table, std::shared_ptr<RowActions> actions)
{
    // Each handler captures the shared pointer by value, which keeps the actions alive as long as
    // the table holds the handler.
    table.setActionHandler([actions](const TableRow& row, CellAction action) { runCellAction(*actions, row, action); });
    // A GitHub-only row's identifier is no UUID: it gets no menu.
    table.setContextMenuFiller([actions](QMenu& menu, const TableRow& row) {
        RowMenuView::fill(menu, actions->menuFor(row.controlId()), *actions);
    });
    table.setDoubleClickHandler([actions](const TableRow& row) {
        if (row.isLocal())
            actions->nameClicked(row.controlId());
    });
}

void attachRowActions(ProjectTableView& table, WibbeltStore& store)
{
    // The lookups must be complete before the last statement, because `rows` is moved into the
    // actions there.
    RowActions::Rows rows = tableRows(table.tableModel());
    // The menu's "View Costs: …" names what the cost radar says the project still pays for.
    if (const CostRadarStore* costs = store.findSlice<CostRadarStore>())
        rows.costProviders = [costs](const QString& path) { return costs->providersToSave(path); };
    connectRowActions(table, std::make_shared<RowActions>(store, std::move(rows), projectRowHooks(store, &table)));
}

} // namespace tavrin
