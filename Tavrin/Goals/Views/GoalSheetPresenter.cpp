/*
 * Keeps the goal editor in step with the request held by the goal store. Each change of the
 * request runs follow(), which compares request ids, retires an editor that no longer fits and
 * opens one where it is missing.
 */
#include "Tavrin/Goals/Views/GoalSheetPresenter.h"

#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Views/GoalEditor.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

GoalSheetPresenter& GoalSheetPresenter::of(WibbeltStore& store, GoalStore& goals)
{
    // The presenter is a direct child of the store, so the store itself serves as the record of
    // whether one exists.
    if (auto* existing = goals.findChild<GoalSheetPresenter*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new GoalSheetPresenter(store, goals);
}

GoalEditor* GoalSheetPresenter::editor() const
{
    return m_editor;
}

GoalSheetPresenter::GoalSheetPresenter(WibbeltStore& store, GoalStore& goals)
    : QObject(&goals), m_store(store), m_goals(goals)
{
    connect(&goals, &GoalStore::goalSheetChanged, this, &GoalSheetPresenter::follow);
    // Catches a request that was set before the connection was made.
    follow();
}

void GoalSheetPresenter::follow()
{
    const auto& request = m_goals.goalSheet();
    if (m_editor && (!request || request->id != m_editor->request().id)) {
        WidgetSwap::retire(m_editor);
        // Cleared at once so that the same pass can go on to open the replacement.
        m_editor.clear();
    }
    if (!request || m_editor)
        return;
    QWidget* parent = MainWindow::window();
    m_editor = new GoalEditor(m_goals, steeringItems(m_store), *request, parent);
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->open();
}

} // namespace tavrin
