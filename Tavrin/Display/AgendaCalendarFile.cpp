#include "Tavrin/Display/AgendaCalendarFile.h"

#include <libical/ical.h>

#include <QSet>

#include <memory>

namespace tavrin::AgendaCalendarFile {

namespace {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Damaged files must not end the program: libical's default is to abort on a parse error.
void keepErrorsQuiet()
{
    static const bool once = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)once;
}

QString addressOf(const char* value)
{
    QString address = QString::fromUtf8(value).trimmed();
    if (address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    return address.toLower();
}

bool declinedByUser(icalcomponent* event, const QSet<QString>& own)
{
    if (own.isEmpty())
        return false;
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        const char* value = icalproperty_get_attendee(attendee);
        if (!value || !own.contains(addressOf(value)))
            continue;
        icalparameter* state = icalproperty_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER);
        return state && icalparameter_get_partstat(state) == ICAL_PARTSTAT_DECLINED;
    }
    return false;
}

// Rules that fire every second or minute are no appointments; expanding them costs without end.
bool tooFrequent(icalcomponent* event)
{
    for (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        if (recurrence.freq == ICAL_SECONDLY_RECURRENCE || recurrence.freq == ICAL_MINUTELY_RECURRENCE)
            return true;
    }
    return false;
}

// A zone's changes come once a year; a definition whose changes recur more often (a damaged or
// hostile file) would have libical expand them from its first year on for every time read in it.
bool zoneRecursTooOften(icalcomponent* zone)
{
    for (icalcomponent* change = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); change;
         change = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        for (icalproperty* rule = icalcomponent_get_first_property(change, ICAL_RRULE_PROPERTY); rule;
             rule = icalcomponent_get_next_property(change, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
            if (recurrence.freq != ICAL_YEARLY_RECURRENCE)
                return true;
        }
    }
    return false;
}

// Drops such zone definitions: their times are then read as the user's wall clock.
void dropRunawayZones(icalcomponent* root)
{
    std::vector<icalcomponent*> runaway;
    for (icalcomponent* zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT))
        if (zoneRecursTooOften(zone))
            runaway.push_back(zone);
    for (icalcomponent* zone : runaway) {
        icalcomponent_remove_component(root, zone);
        icalcomponent_free(zone);
    }
}

struct Collect {
    const LocalCalendar* calendar = nullptr;
    bool floating = false;
    QSet<qint64> moved; // starts of this series' instances that another component replaces
    std::vector<QDateTime> starts;
};

void collect(icalcomponent*, icaltime_span* span, void* data)
{
    auto* into = static_cast<Collect*>(data);
    QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(span->start), Qt::UTC);
    if (into->floating) // libical reads a time without a zone as UTC; it is the user's wall clock
        start = QDateTime(start.date(), start.time(), into->calendar->zone);
    if (!into->moved.contains(start.toSecsSinceEpoch()))
        into->starts.push_back(start);
}

QDateTime moment(const icaltimetype& time, const LocalCalendar& calendar)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return {};
    const QDate date(time.year, time.month, time.day);
    const QTime clock(time.hour, time.minute, time.second);
    if (icaltime_is_utc(time))
        return QDateTime(date, clock, Qt::UTC);
    if (time.zone)
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, time.zone)), Qt::UTC);
    return QDateTime(date, clock, calendar.zone);
}

icaltimetype icalMoment(const QDateTime& moment)
{
    return icaltime_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

bool shown(icalcomponent* event, const QSet<QString>& own)
{
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start) || icaltime_is_date(start))
        return false; // no start, or all day
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return false;
    return !declinedByUser(event, own);
}

QString titleOf(icalcomponent* event)
{
    const char* summary = icalcomponent_get_summary(event);
    const QString title = summary ? QString::fromUtf8(summary) : QString();
    return title.trimmed().isEmpty() ? QStringLiteral("Appointment") : title;
}

// Per series (UID), the starts of the instances that a component with RECURRENCE-ID replaces.
QHash<QString, QSet<qint64>> movedInstances(icalcomponent* root, const LocalCalendar& calendar)
{
    QHash<QString, QSet<qint64>> moved;
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const QDateTime replaced = moment(icalcomponent_get_recurrenceid(event), calendar);
        const char* uid = icalcomponent_get_uid(event);
        if (replaced.isValid() && uid)
            moved[QString::fromUtf8(uid)].insert(replaced.toSecsSinceEpoch());
    }
    return moved;
}

} // namespace

std::vector<AgendaItem> appointments(const QByteArray& ics, const QDateTime& from, const QDateTime& to,
                                     const QStringList& ownAddresses, const LocalCalendar& calendar)
{
    keepErrorsQuiet();
    std::vector<AgendaItem> items;
    const QByteArray text = ics + '\0';
    Component root(icalparser_parse_string(text.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return items;
    dropRunawayZones(root.get());
    QSet<QString> own;
    for (const QString& address : ownAddresses)
        own.insert(address.trimmed().toLower());
    const QHash<QString, QSet<qint64>> moved = movedInstances(root.get(), calendar);
    // A zone-less time may lie up to a day off UTC: ask libical for a wider window, then cut.
    const icaltimetype first = icalMoment(from.addDays(-1));
    const icaltimetype last = icalMoment(to.addDays(1));
    for (icalcomponent* event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        if (!shown(event, own) || tooFrequent(event))
            continue;
        const icaltimetype start = icalcomponent_get_dtstart(event);
        Collect into;
        into.calendar = &calendar;
        into.floating = !icaltime_is_utc(start) && !start.zone;
        const bool replacesOne = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        const char* uid = icalcomponent_get_uid(event);
        if (!replacesOne && uid)
            into.moved = moved.value(QString::fromUtf8(uid));
        icalcomponent_foreach_recurrence(event, first, last, collect, &into);
        const QString title = titleOf(event);
        for (const QDateTime& occurrence : into.starts)
            if (occurrence >= from && occurrence <= to)
                items.push_back({occurrence, title});
    }
    return items;
}

} // namespace tavrin::AgendaCalendarFile
