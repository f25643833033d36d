/*
 * Keeps at most one to-do editor in step with the store's sheet request, comparing request ids to
 * tell a new request from the one already shown.
 */
#include "Tavrin/Goals/Views/TodoSheetPresenter.h"

#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/TodoEditor.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"

namespace tavrin {

TodoSheetPresenter& TodoSheetPresenter::of(TodoStore& todos)
{
    // The presenter is a direct child of the store, which makes it findable here and destroys it
    // with the store.
    if (auto* existing = todos.findChild<TodoSheetPresenter*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TodoSheetPresenter(todos);
}

TodoSheetPresenter::TodoSheetPresenter(TodoStore& todos) : QObject(&todos), m_todos(todos)
{
    connect(&todos, &TodoStore::todoSheetChanged, this, &TodoSheetPresenter::follow);
    // Picks up a request made before the presenter existed.
    follow();
}

void TodoSheetPresenter::follow()
{
    const auto& request = m_todos.todoSheet();
    if (m_editor && (!request || request->id != m_editor->request().id)) {
        WidgetSwap::retire(m_editor);
        m_editor.clear();
    }
    if (!request || m_editor)
        return;
    m_editor = new TodoEditor(m_todos, *request, MainWindow::window());
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->open();
}

} // namespace tavrin
