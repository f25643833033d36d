#pragma once

// One appointment on the display's agenda: when it begins and its title.

#include <QDateTime>
#include <QString>

namespace tavrin {

struct AgendaItem {
    QDateTime start;
    QString title;
    bool operator==(const AgendaItem&) const = default;
};

} // namespace tavrin
