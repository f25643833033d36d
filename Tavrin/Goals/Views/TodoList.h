#pragma once

// The to-do list of the main window: the open to-dos in due sections, each row with its
// "Done" action, "New To-Do…", and the "Done" fold of the most recently done; the first open
// to-do is selected when nothing is; between "New To-Do…" and "Done", the rows other features
// add (the mail's proposals). Follows the to-dos, the project names, the selection and those rows.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

#include <vector>

namespace tavrin {

class ListRowSection;
class TodoStore;
class WibbeltStore;

class TodoList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoList)

public:
    // `sections` become the list's children.
    TodoList(WibbeltStore& store, TodoStore& todos, std::vector<ListRowSection*> sections = {},
             QWidget* parent = nullptr);

    QStringList texts() const { return rows().texts(); }
    void refresh();
    // Folds or unfolds the done to-dos and remembers it.
    void toggleDone();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chosen(const QString& key, const QString& action);
    void storeChanged(StoreAspects aspects);
    void clickedLine(const QModelIndex& index);

    TodoStore& m_todos;
    std::vector<ListRowSection*> m_sections;
};

} // namespace tavrin
