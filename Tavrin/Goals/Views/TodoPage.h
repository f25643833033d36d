#pragma once

// The page of one to-do ("todo:" routes): its due label (or "Done") above the text, the
// project below it, the actions (Done or Reopen, Change…, Tomorrow and Next Week while open,
// Calendar, Delete…), the note, and lines to open its project or its mail. A to-do that is gone
// says so. Follows the to-dos and the project list.

#include "Tavrin/Store/StoreAspect.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QVBoxLayout;

namespace tavrin {

struct FolderCache;
class TodoStore;
struct Todo;
class WibbeltStore;

class TodoPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoPage)

public:
    TodoPage(WibbeltStore& store, TodoStore& todos, QUuid id, QWidget* parent = nullptr);

    void refresh();
    // Due `days` after the start of today, saved through the store.
    void move(const Todo& todo, int days);
    // Asks first; "Delete" removes the to-do and clears the selection.
    void askToDelete();
    // The open delete question, for tests.
    QMessageBox* confirmation() const { return m_confirmation; }

private:
    QWidget* content(const Todo& todo);
    const FolderCache* watchedProject(const Todo& todo) const;
    void deleteConfirmed();

    WibbeltStore& m_store;
    TodoStore& m_todos;
    QUuid m_id;
    QVBoxLayout* m_layout;
    QPointer<QMessageBox> m_confirmation;
};

} // namespace tavrin
