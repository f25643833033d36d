// The project table's actions of WibbeltActionProvider.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"

namespace tavrin {

ActionResult WibbeltActionProvider::askDelete(const Parameters& parameters)
{
    const std::optional<QUuid> id = projectOf(parameters);
    if (!id)
        return ActionResult::failed(u"project not found"_qs);
    // The confirmation the row menu's "Delete…" opens, over the main window; nothing is deleted
    // until the user types the name there.
    MainWindow::show();
    DeleteProjectDialog::ask(m_store, *id, MainWindow::window());
    return ActionResult::ok(u"delete confirmation asked"_qs);
}

} // namespace tavrin
