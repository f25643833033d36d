#pragma once

// The AI's verdict on one mail proposed as a to-do: whether the reader has something to do, what
// the mail is about, the to-do itself, the day the mail names and whether the mail itself hints
// at a false alarm.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct MailTodoCheck {
    bool isTask = false;
    QString what; // one short sentence; may be empty
    QString todo; // in the imperative; empty when nothing is to be done
    std::optional<QDateTime> date; // the named day at local midnight
    bool falseAlarmLikely = false;

    bool operator==(const MailTodoCheck&) const = default;
};

} // namespace tavrin
