#pragma once

// What the to-do editor holds while the user writes: the text, whether and on which day the
// to-do is due, its note and project. Filled from the to-do being edited; saving builds the
// to-do from it, changing nothing else of the record (id, mail, creation, done state and
// reminder mark go through as they came).

#include "Tavrin/Goals/LocalCalendar.h"
#include "Tavrin/Goals/Todo.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct TodoDraft {
    QString text;
    bool hasDate = true;
    QDateTime due;
    QString note;
    std::optional<QString> project;

    // An undated to-do starts on now, so that switching the date on shows today.
    static TodoDraft of(const Todo& todo, const QDateTime& now);
    // The editor's quick days: now moved by `days` in the calendar.
    static QDateTime daysAhead(const QDateTime& now, int days, const LocalCalendar& calendar);

    // False while the text is blank.
    bool canSave() const;
    // `base` with the trimmed text, the start of the due day (or none), the trimmed note (none
    // when blank) and the project; none while the text is blank.
    std::optional<Todo> saved(const Todo& base, const LocalCalendar& calendar) const;
};

} // namespace tavrin
