#pragma once

// What the to-do editor holds while the user writes: the text, whether and on which day the
// to-do is due, its note and project. Filled from the to-do being edited; saving applies only
// the fields the user changed to the to-do as it stands by then, so that what changed
// meanwhile (done, a reminder, a hand edit of the file) is kept.

#include "Tavrin/Goals/Todo.h"
#include "common/LocalCalendar.h"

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
    // `current` with each field the user changed from `opened` (the to-do the editor was filled
    // from): the trimmed text, the start of the due day (or none), the trimmed note (none when
    // blank), the project. None while the text is blank.
    std::optional<Todo> saved(const Todo& opened, const Todo& current, const LocalCalendar& calendar) const;
    std::optional<Todo> saved(const Todo& opened, const LocalCalendar& calendar) const
    {
        return saved(opened, opened, calendar);
    }
};

} // namespace tavrin
