#pragma once

// A project's open goal as the other features read it: its text and its due day.

#include <QDateTime>
#include <QString>

namespace tavrin {

struct OpenGoal {
    QString text;
    QDateTime due; // the start of the due day in the user's zone
};

} // namespace tavrin
