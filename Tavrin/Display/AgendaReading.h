#pragma once

// What reading calendars gave: the appointments, and a note for each thing left out because
// reading it would have cost past its budget (said to the user where the agenda is set up).

#include "Tavrin/Display/AgendaItem.h"

#include <QStringList>

#include <vector>

namespace tavrin {

struct AgendaReading {
    std::vector<AgendaItem> appointments;
    QStringList notes;

    // Adds one calendar's reading, its notes after the calendar's name.
    void add(const AgendaReading& calendar, const QString& name)
    {
        appointments.insert(appointments.end(), calendar.appointments.begin(), calendar.appointments.end());
        for (const QString& note : calendar.notes)
            notes << name + QStringLiteral(": ") + note;
    }
};

} // namespace tavrin
