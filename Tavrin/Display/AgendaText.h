#pragma once

// Which appointments the display shows and how it writes them: those starting after now and at
// most 12 hours later, the three earliest, one line each ("14:30  Review") or, discreetly,
// only their count and the next time. Pure: the clock, the calendar and the locale come in.

#include "Tavrin/Display/AgendaItem.h"
#include "common/LocalCalendar.h"

#include <QLocale>

#include <vector>

namespace tavrin::AgendaText {

inline constexpr qint64 windowSeconds = 43200;
inline constexpr std::size_t shownItems = 3;

// The items starting strictly after `now` and at most 12 hours later, earliest first (equal
// starts keep their order), at most three.
std::vector<AgendaItem> select(std::vector<AgendaItem> items, const QDateTime& now);

// The title on one line: split at every line break, empty pieces dropped, joined by one space,
// cut to 48 user-perceived characters.
QString cleanTitle(const QString& title);

// The time in the locale's short style, with the English weekday before it ("Tue 09:00") unless
// `date` falls on the day of `now` in `calendar`.
QString when(const QDateTime& date, const QDateTime& now, const LocalCalendar& calendar, const QLocale& locale);

// The agenda text: "Nothing in the next 12 hours" without items; discreet "2 appointments · next
// <when>"; else one line per item, "<when>  <title>", joined by line feeds.
QString line(const std::vector<AgendaItem>& items, bool discreet, const QDateTime& now, const LocalCalendar& calendar,
             const QLocale& locale = QLocale());

} // namespace tavrin::AgendaText
