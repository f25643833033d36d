#include "Tavrin/Goals/TodoDraft.h"

namespace tavrin {

TodoDraft TodoDraft::of(const Todo& todo, const QDateTime& now)
{
    return {todo.text, todo.due.has_value(), todo.due.value_or(now), todo.note.value_or(QString()), todo.project};
}

QDateTime TodoDraft::daysAhead(const QDateTime& now, int days, const LocalCalendar& calendar)
{
    const QDateTime moved = calendar.addDays(now, days);
    return moved.isValid() ? moved : now;
}

bool TodoDraft::canSave() const
{
    return !text.trimmed().isEmpty();
}

std::optional<Todo> TodoDraft::saved(const Todo& base, const LocalCalendar& calendar) const
{
    if (!canSave())
        return std::nullopt;
    Todo todo = base;
    todo.text = text.trimmed();
    todo.due = hasDate ? std::optional(calendar.startOfDay(due)) : std::nullopt;
    const QString trimmedNote = note.trimmed();
    todo.note = trimmedNote.isEmpty() ? std::nullopt : std::optional(trimmedNote);
    todo.project = project;
    return todo;
}

} // namespace tavrin
