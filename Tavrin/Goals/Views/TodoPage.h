#pragma once

// The page of one to-do ("todo:" routes): its due label (or "Done") above the text, the
// project below it, the actions (Done or Reopen, Change…, Tomorrow and Next Week while open,
// Calendar, Delete…), the note, and lines to open its project or its mail. A to-do that is gone
// says so. Built once per route, it follows the to-dos, the day, its project and the settings,
// and changes only the parts that read differently, so that the focus inside it and the scroll
// position around it stay.

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/Store/ProjectRows.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

namespace tavrin {

class DetailPage;
struct FolderCache;
class PartSlot;
class TodoStore;
struct Todo;
class WibbeltStore;

class TodoPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoPage)

public:
    TodoPage(WibbeltStore& store, TodoStore& todos, QUuid id, QWidget* parent = nullptr);

    // Brings every part in line with the to-do, building only what differs.
    void refresh();
    // Due `days` after the start of today, saved through the store.
    void move(const Todo& todo, int days);
    // Asks first; "Delete" removes the to-do and clears the selection.
    void askToDelete();
    // The open delete question, for tests.
    Confirmation* confirmation() const { return m_confirmation; }

Q_SIGNALS:
    // Once per refresh that changed what the page shows.
    void updated();

private:
    void projectsChanged(const ProjectRows& rows);
    QWidget* todoFrame();
    bool showTodo(const Todo& todo);
    bool showActions(const Todo& todo);
    bool showLines(const Todo& todo);
    const FolderCache* watchedProject(const Todo& todo) const;
    // Runs `perform` on the to-do as it is now, if it still is.
    void withTodo(const std::function<void(const Todo&)>& perform);
    void deleteConfirmed();

    WibbeltStore& m_store;
    TodoStore& m_todos;
    QUuid m_id;
    // The to-do's frame, or the page saying it is gone.
    PartSlot* m_frame;
    QPointer<DetailPage> m_page;
    QPointer<PartSlot> m_actions;
    QPointer<PartSlot> m_note;
    QPointer<PartSlot> m_project;
    QPointer<PartSlot> m_mail;
    QPointer<Confirmation> m_confirmation;
};

} // namespace tavrin
