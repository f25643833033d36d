#include "QuillonKit/QVNLocalDay.h"

namespace tavrin::quillon {

QString qvnLocalDay(const QDateTime& moment, const LocalCalendar& calendar)
{
    const QDate day = calendar.dayOf(moment);
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

} // namespace tavrin::quillon
