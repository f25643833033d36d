/*
 * Fills the editor's draft from a to-do and merges the edited draft back, field by field.
 */
#include "Tavrin/Goals/TodoDraft.h"

namespace tavrin {

TodoDraft TodoDraft::of(const Todo& todo, const QDateTime& now)
{
    return {todo.text, todo.due.has_value(), todo.due.value_or(now), todo.note.value_or(QString()), todo.project};
}

QDateTime TodoDraft::daysAhead(const QDateTime& now, int days, const LocalCalendar& calendar)
{
    const QDateTime moved = calendar.addDays(now, days);
    // A day count the calendar cannot reach leaves the date where it was.
    return moved.isValid() ? moved : now;
}

bool TodoDraft::canSave() const
{
    return !text.trimmed().isEmpty();
}

std::optional<Todo> TodoDraft::saved(const Todo& opened, const Todo& current, const LocalCalendar& calendar) const
{
    if (!canSave())
        return std::nullopt;
    // Compared day by day: the editor shows days, so an unchanged day is no change.
    Todo before = opened;
    // Opened with a due of 5 March 14:00 and left on that day, both sides become the start of 5
    // March, so the due of the current to-do is kept.
    if (before.due)
        before.due = calendar.startOfDay(*before.due);
    Todo edited = opened;
    edited.text = text.trimmed();
    edited.due = hasDate ? std::optional(calendar.startOfDay(due)) : std::nullopt;
    const QString trimmedNote = note.trimmed();
    edited.note = trimmedNote.isEmpty() ? std::nullopt : std::optional(trimmedNote);
    edited.project = project;
    // Starts from the current to-do, so a done mark or reminder set while the editor was open
    // survives.
    Todo todo = current;
    if (edited.text != opened.text)
        todo.text = edited.text;
    if (edited.due != before.due)
        todo.due = edited.due;
    if (edited.note != opened.note)
        todo.note = edited.note;
    if (edited.project != opened.project)
        todo.project = edited.project;
    return todo;
}

} // namespace tavrin
