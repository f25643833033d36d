/*
 * Turns the to-do store's content into list rows and maps row keys back to to-dos. listLines
 * composes the whole list from grouped open to-dos, rows handed in by the caller and the capped
 * done rows, while firstRoute uses the same grouping so that its answer matches the top open row.
 * Nothing is cached: each call works from the store and the `now` it is given.
 */
#include "Tavrin/Goals/Views/TodoRows.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "common/Uuid.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace tavrin {

namespace TodoRows {

namespace {

// Shared by the heading row and doneFoldKey(), so a clicked key can be compared with it.
const QString foldKey = QStringLiteral("fold:todos.done");

std::optional<RowMark> markOf(const Todo& todo, TodoBucket bucket)
{
    if (!todo.open())
        return std::nullopt;
    if (bucket == TodoBucket::Overdue)
        return RowMark::status(Color::systemRed());
    // The colour is taken from the application palette when the row is built.
    return RowMark::status(Color::primary(QGuiApplication::palette()));
}

} // namespace

ListRow row(const TodoStore& todos, const Todo& todo, const QDateTime& now)
{
    QString subtitle = Todos::dueLabel(todo, now, todos.calendar());
    // A project without a known or non-empty name adds nothing, so no separator is left dangling
    // after the due label.
    if (const auto name = todos.projectName(todo.project); name && !name->isEmpty())
        subtitle += QStringLiteral(" · ") + *name;
    ListRow line = ListRow::item(todo.selectionKey(), todo.text, subtitle,
                                 markOf(todo, Todos::bucket(todo, now, todos.calendar())),
                                 MainRoute::of(RouteKind::Todo, uuids::toText(todo.id)));
    line.actions = {RowAction::offered(todo.open() ? QStringLiteral("Done") : QStringLiteral("Reopen"))};
    return line;
}

std::vector<Todo> doneRows(const std::vector<Todo>& todos)
{
    std::vector<Todo> done;
    std::copy_if(todos.begin(), todos.end(), std::back_inserter(done), [](const Todo& t) { return !t.open(); });
    // Dereferences doneAt, so every to-do that is not open must carry one. Being stable, the sort
    // leaves to-dos done at the same moment in the store's order.
    std::stable_sort(done.begin(), done.end(), [](const Todo& a, const Todo& b) { return *a.doneAt > *b.doneAt; });
    // Cuts after sorting, so the oldest drop out: of 23 done to-dos, the 3 done longest ago go.
    if (qsizetype(done.size()) > doneShown)
        done.resize(size_t(doneShown));
    return done;
}

std::vector<ListRow> listLines(const TodoStore& todos, const QDateTime& now, bool doneOpen, std::vector<ListRow> added)
{
    std::vector<ListRow> lines;
    // What the file held and could not be read stays in sight above the list, not only on the
    // status line, which the next message replaces.
    for (const QString& notice : todos.notices())
        lines.push_back(ListRow::warningLine(notice));
    // Remembers how many lines are notices. With 2 notices and no open to-dos the size is still 2
    // after the loop, so the empty line appears below them; testing for an empty vector would miss
    // that case.
    const std::size_t warnings = lines.size();
    for (const Todos::Group& group : Todos::grouped(todos.todos(), now, todos.calendar())) {
        const QString title = todoBucketTitle(group.bucket);
        lines.push_back(ListRow::section(QStringLiteral("section:") + title, title));
        for (const Todo& todo : group.todos)
            lines.push_back(row(todos, todo, now));
    }
    if (lines.size() == warnings)
        lines.push_back(ListRow::emptyLine(
            QStringLiteral("Nothing to do. A to-do can come from a mail, a day in the calendar or here."),
            QStringLiteral("checkmark.circle")));
    lines.push_back(ListRow::link(newTodoKey(), QStringLiteral("New To-Do…")));
    std::move(added.begin(), added.end(), std::back_inserter(lines));
    const std::vector<Todo> done = doneRows(todos.todos());
    // Without done to-dos there is no fold heading at all. Otherwise the heading counts the rows
    // the fold can show, so it reads at most 20.
    if (done.empty())
        return lines;
    lines.push_back(ListRow::section(foldKey,
                                     (doneOpen ? QStringLiteral("▾ Done · ") : QStringLiteral("▸ Done · "))
                                         + QString::number(done.size())));
    if (doneOpen) {
        for (const Todo& todo : done)
            lines.push_back(row(todos, todo, now));
    }
    return lines;
}

QString newTodoKey()
{
    return QStringLiteral("new:todo");
}

QString doneFoldKey()
{
    return foldKey;
}

std::optional<QString> firstRoute(const TodoStore& todos, const QDateTime& now)
{
    const std::vector<Todos::Group> groups = Todos::grouped(todos.todos(), now, todos.calendar());
    if (groups.empty())
        return std::nullopt;
    // Taking front() twice relies on grouped() returning no group without to-dos.
    return MainRoute::of(RouteKind::Todo, uuids::toText(groups.front().todos.front().id));
}

std::optional<Todo> todoOfKey(const TodoStore& todos, const QString& key)
{
    if (!key.startsWith(QStringLiteral("todo:")))
        return std::nullopt;
    const auto id = uuids::fromText(key.mid(5));
    return id ? todos.todo(*id) : std::nullopt;
}

} // namespace TodoRows

} // namespace tavrin
