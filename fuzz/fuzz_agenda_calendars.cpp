// iCalendar files as the display's agenda reads them (a subscription or an export the user puts
// in the calendars folder, Evolution's local calendars): whatever the bytes, the appointments lie
// in the window asked for, carry a title, and the agenda text has no title longer than 48
// characters on a line.

#include "Tavrin/Display/AgendaCalendarFile.h"
#include "Tavrin/Display/AgendaText.h"
#include "common/Text.h"

#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LocalCalendar calendar{QTimeZone(QByteArrayLiteral("Europe/Berlin")), Qt::Monday};
    const QDateTime from(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    const QDateTime to = from.addSecs(AgendaText::windowSeconds);
    // Every other input is read on a budget that its text may pass: cut short, what was read
    // before it holds the same.
    AgendaCalendarFile::Budgets budgets;
    if (size % 2 == 1)
        budgets.file.parts = std::int64_t(size / 64);
    const AgendaReading reading = AgendaCalendarFile::appointments(bytes, from, to, {QStringLiteral("me@example.org")},
                                                                   calendar, budgets);
    const std::vector<AgendaItem>& items = reading.appointments;
    for (const AgendaItem& item : items)
        if (item.start < from || item.start > to || item.title.isEmpty())
            std::abort(); // an appointment outside the window, or one without a title
    const std::vector<AgendaItem> shown = AgendaText::select(items, from);
    if (shown.size() > AgendaText::shownItems)
        std::abort();
    for (const AgendaItem& item : shown) {
        const QString title = AgendaText::cleanTitle(item.title);
        if (text::graphemeCount(title) > 48 || title.contains(u'\n') || title.contains(u'\r'))
            std::abort(); // a title that breaks the display's line
    }
    AgendaText::line(shown, size % 2 == 0, from, calendar, QLocale::c());
    return 0;
}
