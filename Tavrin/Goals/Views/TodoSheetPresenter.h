#pragma once

// Shows the to-do editor while the to-do store holds a request: a new request replaces the
// editor shown, a cleared one closes it. One per to-do store, made by the to-do views.

#include "Tavrin/Goals/Views/TodoEditor.h"

#include <QObject>
#include <QPointer>

namespace tavrin {

class TodoStore;

class TodoSheetPresenter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoSheetPresenter)

public:
    // Owned by `todos`; a second call hands back the first presenter.
    static TodoSheetPresenter& of(TodoStore& todos);

    TodoEditor* editor() const { return m_editor; }

private:
    explicit TodoSheetPresenter(TodoStore& todos);
    void follow();

    TodoStore& m_todos;
    QPointer<TodoEditor> m_editor;
};

} // namespace tavrin
