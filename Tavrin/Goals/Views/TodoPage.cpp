#include "Tavrin/Goals/Views/TodoPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/DayWatch.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/Goals/Views/DetailParts.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace tavrin {

TodoPage::TodoPage(WibbeltStore& store, TodoStore& todos, QUuid id, QWidget* parent)
    : QWidget(parent), m_store(store), m_todos(todos), m_id(id), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("todoPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&todos, &TodoStore::todosChanged, this, &TodoPage::refresh);
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects) || aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    // Done or Reopen from the keyboard, as the page's first button.
    auto* done = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(done, &QShortcut::activated, this, [this] {
        if (const auto todo = m_todos.todo(m_id))
            m_todos.setTodoDone(todo->id, todo->open());
    });
    refresh();
}

void TodoPage::refresh()
{
    WidgetSwap::clear(*m_layout);
    const std::optional<Todo> todo = m_todos.todo(m_id);
    if (!todo) {
        m_layout->addWidget(new DetailPage(QString(), QStringLiteral("This to-do is gone"), std::nullopt, new QWidget));
        m_layout->addStretch();
        return;
    }
    const FolderCache* project = watchedProject(*todo);
    const QString when = todo->open() ? Todos::dueLabel(*todo, m_todos.now(), m_todos.calendar())
                                      : QStringLiteral("Done");
    m_layout->addWidget(
        new DetailPage(when, todo->text, project ? std::optional(project->displayName) : std::nullopt, content(*todo)));
}

QWidget* TodoPage::content(const Todo& todo)
{
    std::vector<DetailParts::Action> actions{
        {todo.open() ? QStringLiteral("Done") : QStringLiteral("Reopen"),
         [this, id = todo.id, open = todo.open()] { m_todos.setTodoDone(id, open); }},
        {QStringLiteral("Change…"), [this, todo] {
             m_todos.setTodoSheet(TodoSheetRequest{QUuid::createUuid(), todo, false});
         }}};
    if (todo.open()) {
        actions.push_back({QStringLiteral("Tomorrow"), [this, todo] { move(todo, 1); }});
        actions.push_back({QStringLiteral("Next Week"), [this, todo] { move(todo, 7); }});
    }
    actions.push_back(
        {QStringLiteral("Calendar"), [this] { m_store.setMainSelection(MainRoute::of(RouteKind::Calendar)); }});
    actions.push_back({QStringLiteral("Delete…"), [this] { askToDelete(); }});
    auto* page = new QWidget;
    QVBoxLayout* column = DetailParts::content(page, QStringLiteral("todoActions"), actions);
    if (todo.note && !todo.note->isEmpty()) {
        KitLabel* note = prose(*todo.note);
        note->setObjectName(QStringLiteral("todoNote"));
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(note);
    }
    if (const FolderCache* project = watchedProject(todo))
        column->addWidget(DetailParts::projectLine(m_store, *project));
    const std::optional<QString> mail = Todos::mailRoute(todo);
    if (mail && m_store.state().config.mail.enabled)
        column->addWidget(new PageLine({QStringLiteral("From a mail."), std::nullopt, false,
                                        QStringLiteral("Open This Mail"), [this, route = *mail] {
                                            m_store.set(&StoreState::mainList, MainList::Mail);
                                            m_store.setMainSelection(route);
                                        }}));
    return page;
}

const FolderCache* TodoPage::watchedProject(const Todo& todo) const
{
    return todo.project ? ProjectNames::watched(m_store.state().cachedFolders, *todo.project) : nullptr;
}

void TodoPage::move(const Todo& todo, int days)
{
    m_todos.saveTodo(Todos::rescheduled(todo, days, m_todos.now(), m_todos.calendar()));
}

void TodoPage::askToDelete()
{
    if (m_confirmation)
        return;
    m_confirmation = new QMessageBox(QMessageBox::Warning, QStringLiteral("Delete this to-do?"),
                                     QStringLiteral("Delete this to-do?"), QMessageBox::NoButton, this);
    m_confirmation->setInformativeText(
        PlatformText::shown(QStringLiteral("Done keeps it in the list. Delete removes it from this Mac.")));
    QPushButton* remove = m_confirmation->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    m_confirmation->addButton(QMessageBox::Cancel);
    m_confirmation->setDefaultButton(remove);
    connect(remove, &QPushButton::clicked, this, &TodoPage::deleteConfirmed);
    connect(m_confirmation, &QMessageBox::finished, m_confirmation, &QObject::deleteLater);
    m_confirmation->open();
}

void TodoPage::deleteConfirmed()
{
    m_todos.deleteTodo(m_id);
    m_store.setMainSelection(std::nullopt);
}

} // namespace tavrin
