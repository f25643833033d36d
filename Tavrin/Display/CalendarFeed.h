#pragma once

// An iCalendar text handed to libical one component of the calendar at a time, each paid for
// before libical holds any of it. libical keeps some hundred bytes for every property, parameter
// and component it reads, and a text within the file cap may name tens of millions of them: the
// cost of a text is counted in its parts, not its bytes. Each content line is a part, and so is
// each parameter and each value of a list in it (every ';' and ','), taken from the budget's
// parts. Once they are spent, the component under way and all after it are left unread.
//
// Only the calendar's events and time zones are handed over (nothing else is read of it), and
// only a component that ends: what a cut-off text holds of its last one is left unread too.

#include "Tavrin/Display/RecurrenceBudget.h"

#include <libical/ical.h>

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace tavrin::CalendarFeed {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct Fed {
    // The text's first calendar with the events and zones read; null when it holds none.
    Component calendar;
    // The budget's parts ran out before the calendar's end (or before it began).
    bool cut = false;
};

// The text up to its first NUL byte (libical reads C strings), fed within `budget`.
Fed read(const QByteArray& text, RecurrenceBudget& budget);

} // namespace tavrin::CalendarFeed
