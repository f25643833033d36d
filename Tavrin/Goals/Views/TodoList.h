#pragma once

// The to-do list of the main window: the open to-dos in due sections, each row with its
// "Done" action, "New To-Do…", and the "Done" fold of the most recently done; the first open
// to-do is selected when nothing is. Follows the to-dos, the project names and the selection.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

namespace tavrin {

class TodoStore;
class WibbeltStore;

class TodoList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoList)

public:
    TodoList(WibbeltStore& store, TodoStore& todos, QWidget* parent = nullptr);

    QStringList texts() const { return rows().texts(); }
    void refresh();
    // Folds or unfolds the done to-dos and remembers it.
    void toggleDone();

private:
    void storeChanged(StoreAspects aspects);
    void clickedLine(const QModelIndex& index);

    TodoStore& m_todos;
};

} // namespace tavrin
