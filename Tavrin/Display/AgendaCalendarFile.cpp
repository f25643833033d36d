#include "Tavrin/Display/AgendaCalendarFile.h"

#include "Tavrin/Display/AgendaText.h"
#include "Tavrin/Display/CalendarFeed.h"

#include <libical/ical.h>

#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>

namespace tavrin::AgendaCalendarFile {

namespace {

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

struct IteratorFree {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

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

QString oneLine(const char* text)
{
    return AgendaText::cleanTitle(QString::fromUtf8(text ? text : ""));
}

// A zone's changes come once a year; a definition whose changes recur more often (a damaged or
// hostile file) would have libical expand them from its first year on for every time read in it.
bool changesYearly(icalcomponent* zone)
{
    for (icalcomponent* change = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); change;
         change = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        for (icalproperty* rule = icalcomponent_get_first_property(change, ICAL_RRULE_PROPERTY); rule;
             rule = icalcomponent_get_next_property(change, ICAL_RRULE_PROPERTY)) {
            if (icalproperty_get_rrule(rule).freq != ICAL_YEARLY_RECURRENCE)
                return false;
        }
    }
    return true;
}

// Walks the zone's changes as libical expands them when a time is read in it, from each change's
// start to `lastYear`; false when that passes the budget (yearly rules dense in months, days,
// hours and minutes).
bool zoneWithinBudget(icalcomponent* zone, int lastYear, RecurrenceBudget& budget)
{
    for (icalcomponent* change = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); change;
         change = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        icalproperty* begins = icalcomponent_get_first_property(change, ICAL_DTSTART_PROPERTY);
        if (!begins)
            continue;
        const icaltimetype start = icalproperty_get_dtstart(begins);
        for (icalproperty* rule = icalcomponent_get_first_property(change, ICAL_RRULE_PROPERTY); rule;
             rule = icalcomponent_get_next_property(change, ICAL_RRULE_PROPERTY)) {
            const Iterator walk(icalrecur_iterator_new(icalproperty_get_rrule(rule), start));
            if (!walk)
                continue;
            for (icaltimetype at = icalrecur_iterator_next(walk.get());
                 !icaltime_is_null_time(at) && at.year <= lastYear; at = icalrecur_iterator_next(walk.get()))
                if (!budget.take())
                    return false;
        }
    }
    return true;
}

// Drops the zone definitions that change more often than yearly or past their budget: their
// times are then read as the user's wall clock. libical expands a zone's changes up to a few
// years past the later of the time read and today; `lastYear` lies beyond that.
// A zone inside another component (a damaged file) is no zone of the calendar, but libical would
// still find it and expand it without a budget: each one found below the top level, with its
// parent.
std::vector<std::pair<icalcomponent*, icalcomponent*>> nestedZones(icalcomponent* root)
{
    std::vector<std::pair<icalcomponent*, icalcomponent*>> found;
    std::vector<icalcomponent*> parents;
    for (icalcomponent* child = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT))
        parents.push_back(child);
    while (!parents.empty()) {
        icalcomponent* parent = parents.back();
        parents.pop_back();
        for (icalcomponent* child = icalcomponent_get_first_component(parent, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(parent, ICAL_ANY_COMPONENT)) {
            if (icalcomponent_isa(child) == ICAL_VTIMEZONE_COMPONENT)
                found.emplace_back(parent, child);
            else
                parents.push_back(child);
        }
    }
    return found;
}

QString zoneName(icalcomponent* zone)
{
    icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
    return oneLine(id ? icalproperty_get_tzid(id) : nullptr);
}

QStringList dropRunawayZones(icalcomponent* root, int lastYear, const AgendaCalendarFile::Budgets& budgets,
                             RecurrenceBudget& file)
{
    std::vector<std::pair<icalcomponent*, icalcomponent*>> dropped = nestedZones(root);
    QStringList names;
    for (const auto& [parent, zone] : dropped)
        names << zoneName(zone);
    for (icalcomponent* zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        RecurrenceBudget budget(budgets.zone, &file);
        if (changesYearly(zone) && zoneWithinBudget(zone, lastYear, budget))
            continue;
        dropped.emplace_back(root, zone);
        names << zoneName(zone);
    }
    for (const auto& [parent, zone] : dropped) {
        icalcomponent_remove_component(parent, zone);
        icalcomponent_free(zone);
    }
    return names;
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

// libical reads a time in a zone by expanding the zone's changes up to five years past it, and
// the zones kept were walked only up to a few years past the window (dropRunawayZones). A time
// in a year after the window's last is after the window: it is never read, so that a time in
// 2200 cannot make libical expand a zone that is dense after the years walked. An event starting
// there has no instance in the window, and an exception, extra or replaced date there touches none.
bool afterTheYearsRead(const icaltimetype& time, int latestYear)
{
    return time.year > latestYear;
}

// A date-time property's time, in the zone its TZID names: the getters of an extra date and of a
// replaced instance's date leave the zone off, and the time would be read as UTC or as the
// user's wall clock. An extra date given as a period is its period's start.
icaltimetype zonedTime(icalproperty* property, icalcomponent* event)
{
    icaltimetype time = icalproperty_get_datetime_with_component(property, event);
    if (icaltime_is_null_time(time) && icalproperty_isa(property) == ICAL_RDATE_PROPERTY) {
        const icaltimezone* zone = time.zone;
        time = icalproperty_get_rdate(property).period.start;
        if (!icaltime_is_utc(time))
            time.zone = zone;
    }
    return time;
}

// Per series (UID), the starts of the instances that a component with RECURRENCE-ID replaces.
QHash<QString, QSet<qint64>> movedInstances(icalcomponent* root, const LocalCalendar& calendar, int latestYear)
{
    QHash<QString, QSet<qint64>> moved;
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        icalproperty* replacing = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (!replacing)
            continue;
        const icaltimetype replacedAt = zonedTime(replacing, event);
        if (afterTheYearsRead(replacedAt, latestYear))
            continue;
        const QDateTime replaced = moment(replacedAt, calendar);
        const char* uid = icalcomponent_get_uid(event);
        if (replaced.isValid() && uid)
            moved[QString::fromUtf8(uid)].insert(replaced.toSecsSinceEpoch());
    }
    return moved;
}

// One event's walk: the window in seconds and the instances found in it, on the event's budget.
struct Walk {
    icaltimetype start;
    const icaltimezone* zone; // the start's, or UTC
    icaltimetype first;
    icaltimetype last;
    time_t from;
    time_t to;
    RecurrenceBudget& budget;
    std::vector<time_t> found;
};

time_t secondsOf(const icaltimetype& time, const icaltimezone* zone)
{
    return icaltime_as_timet_with_zone(time, time.zone ? time.zone : zone);
}

// How many times a list of the rule holds (one when it is empty).
template <std::size_t size>
std::int64_t listed(const short (&values)[size])
{
    std::int64_t count = 0;
    while (count < std::int64_t(size) && values[count] != ICAL_RECURRENCE_ARRAY_MAX)
        ++count;
    return std::max<std::int64_t>(count, 1);
}

// What libical steps through to walk `rule` over [begin, end] seconds: each period of its
// frequency, and in each the times its hour, minute and second lists make, before it looks at
// whether the day matches at all. A rule whose days rarely or never come (the 30th of February)
// hands back nothing for as long as it steps, so this is taken from the budget before the walk.
std::int64_t candidateSteps(const icalrecurrencetype& rule, time_t begin, time_t end)
{
    constexpr std::int64_t day = 86400;
    std::int64_t period = 365 * day;
    switch (rule.freq) {
    case ICAL_HOURLY_RECURRENCE:
        period = 3600;
        break;
    case ICAL_DAILY_RECURRENCE:
        period = day;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        period = 7 * day;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        period = 28 * day;
        break;
    default:
        break;
    }
    const std::int64_t periods = std::max<std::int64_t>(std::int64_t(end) - std::int64_t(begin), 0)
            / (period * std::max<std::int64_t>(rule.interval, 1))
        + 1;
    std::int64_t within = listed(rule.by_minute) * listed(rule.by_second);
    if (rule.freq != ICAL_HOURLY_RECURRENCE)
        within *= listed(rule.by_hour);
    return periods > std::numeric_limits<std::int64_t>::max() / within ? std::numeric_limits<std::int64_t>::max()
                                                                       : periods * within;
}

// The rule's instances in the window; false when walking it passed the budget. libical steps no
// further than the rule's UNTIL, so the walk is given one at the window's end; a COUNT (which
// libical takes with no UNTIL) is counted here instead.
bool walkRule(icalrecurrencetype rule, Walk& walk)
{
    if (rule.count > 0 && !icaltime_is_null_time(rule.until))
        return true; // libical expands no such rule
    int left = rule.count;
    rule.count = 0;
    if (icaltime_is_null_time(rule.until) || icaltime_compare(rule.until, walk.last) > 0)
        rule.until = walk.last;
    const Iterator iterator(icalrecur_iterator_new(rule, walk.start));
    if (!iterator)
        return true;
    // Without a count the walk may begin at the window; with one it must count from the start.
    const bool fromWindow = left == 0 && icaltime_compare(walk.first, walk.start) > 0;
    if (fromWindow)
        icalrecur_iterator_set_start(iterator.get(), walk.first);
    std::int64_t prepaid = candidateSteps(rule, fromWindow ? walk.from : secondsOf(walk.start, walk.zone),
                                          secondsOf(rule.until, walk.zone));
    if (!walk.budget.take(prepaid))
        return false;
    for (icaltimetype at = icalrecur_iterator_next(iterator.get()); !icaltime_is_null_time(at);
         at = icalrecur_iterator_next(iterator.get())) {
        // The steps taken before pay for as many instances; the clock is looked at for each.
        if (prepaid > 0 ? (--prepaid, walk.budget.spent()) : !walk.budget.take())
            return false;
        const time_t seconds = secondsOf(at, walk.zone);
        if (seconds > walk.to)
            break;
        if (seconds >= walk.from)
            walk.found.push_back(seconds);
        if (left > 0 && --left == 0)
            break;
    }
    return true;
}

bool walkRules(icalcomponent* event, icalproperty_kind kind, Walk& walk)
{
    for (icalproperty* rule = icalcomponent_get_first_property(event, kind); rule;
         rule = icalcomponent_get_next_property(event, kind))
        if (!walkRule(kind == ICAL_RRULE_PROPERTY ? icalproperty_get_rrule(rule) : icalproperty_get_exrule(rule), walk))
            return false;
    return true;
}

// The event's exception dates, each read once and looked up by its moment (a date by its day in
// UTC, as libical compares dates): a file may hold as many as it holds instances.
struct ExceptionDates {
    std::unordered_set<time_t> moments;
    std::unordered_set<qint64> days;

    bool contains(time_t seconds) const
    {
        return moments.contains(seconds)
            || (!days.empty()
                && days.contains(QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).date().toJulianDay()));
    }
};

// Each date is a step of the walk; nothing when they pass the budget.
std::optional<ExceptionDates> exceptionDates(icalcomponent* event, int latestYear, RecurrenceBudget& budget)
{
    ExceptionDates dates;
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    for (icalproperty* date = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); date;
         date = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        if (!budget.take())
            return std::nullopt;
        const icaltimetype excluded = zonedTime(date, event);
        if (icaltime_is_null_time(excluded) || afterTheYearsRead(excluded, latestYear))
            continue;
        if (icaltime_is_date(excluded))
            dates.days.insert(QDate(excluded.year, excluded.month, excluded.day).toJulianDay());
        else
            dates.moments.insert(secondsOf(excluded, utc));
    }
    return dates;
}

// The extra dates of the event into the walk, each a step of it; false when they pass the budget.
bool walkExtraDates(icalcomponent* event, Walk& walk)
{
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    for (icalproperty* extra = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); extra;
         extra = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        if (!walk.budget.take())
            return false;
        const icaltimetype date = zonedTime(extra, event);
        if (!icaltime_is_null_time(date) && !afterTheYearsRead(date, walk.last.year))
            walk.found.push_back(secondsOf(date, utc));
    }
    return true;
}

// The starts of the event's instances in [first, last] (its start, its rules' and extra dates,
// less what its exception dates and rules take away), in time order; nothing when walking them
// passed the budget.
std::optional<std::vector<time_t>> instanceStarts(icalcomponent* event, const icaltimetype& first,
                                                  const icaltimetype& last, RecurrenceBudget& budget)
{
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (afterTheYearsRead(start, last.year))
        return std::vector<time_t>{};
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    Walk walk{start,
              start.zone ? start.zone : utc,
              first,
              last,
              icaltime_as_timet_with_zone(first, utc),
              icaltime_as_timet_with_zone(last, utc),
              budget,
              {}};
    walk.found.push_back(secondsOf(start, walk.zone));
    if (!walkExtraDates(event, walk) || !walkRules(event, ICAL_RRULE_PROPERTY, walk))
        return std::nullopt;
    std::vector<time_t> starts = std::move(walk.found);
    walk.found.clear();
    if (!walkRules(event, ICAL_EXRULE_PROPERTY, walk))
        return std::nullopt;
    const std::unordered_set<time_t> excludedByRule(walk.found.begin(), walk.found.end());
    const std::optional<ExceptionDates> excludedDates = exceptionDates(event, last.year, budget);
    if (!excludedDates)
        return std::nullopt;
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::erase_if(starts, [&](time_t seconds) {
        return seconds < walk.from || seconds > walk.to || excludedByRule.contains(seconds)
            || excludedDates->contains(seconds);
    });
    return starts;
}

QString leftOutNote(const QStringList& titles)
{
    if (titles.size() == 1)
        return u'\u201C' + titles.front() + QStringLiteral("\u201D repeats too often to read; it is left out.");
    return QString::number(titles.size())
        + QStringLiteral(" repeating appointments repeat too often to read; they "
                         "are left out.");
}

QString zoneNote(const QStringList& zones)
{
    if (zones.size() == 1)
        return QStringLiteral("The time zone \u201C") + zones.front()
            + QStringLiteral("\u201D changes too often to read; its times are read on this computer's clock.");
    return QString::number(zones.size())
        + QStringLiteral(" time zones change too often to read; their times are read "
                         "on this computer's clock.");
}

// What was read of a calendar cut short may be changed by what was not: a series by its moved or
// cancelled instances, a time by its zone's definition. Only the events that neither can change
// are kept.
bool namesAZoneNotRead(icalcomponent* root, icalcomponent* event)
{
    for (icalproperty* property = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        icalparameter* zone = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const char* name = zone ? icalparameter_get_tzid(zone) : nullptr;
        if (name && !icalcomponent_get_timezone(root, name))
            return true;
    }
    return false;
}

void keepWhatIsSound(icalcomponent* root)
{
    std::vector<icalcomponent*> unsound;
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const bool series = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        if (series || namesAZoneNotRead(root, event))
            unsound.push_back(event);
    }
    for (icalcomponent* event : unsound) {
        icalcomponent_remove_component(root, event);
        icalcomponent_free(event);
    }
}

// A calendar cut short: past its own parts it is too large, past the reading's the calendars
// read before it took what a reading may spend.
QString cutNote(bool ownBudget, bool partly)
{
    const QString what = ownBudget ? QStringLiteral("Too large to read")
                                   : QStringLiteral("The calendars read before it took all a reading may spend");
    if (!partly)
        return what + QStringLiteral("; it is left out.");
    return what + QStringLiteral("; only the events at its beginning that do not repeat are read.");
}

QString restNote(int count)
{
    return QStringLiteral("Too many repeating appointments to read them all; ") + QString::number(count)
        + (count == 1 ? QStringLiteral(" is left out.") : QStringLiteral(" are left out."));
}

// The occurrences of one event starting in [from, to].
struct Occurrences {
    const LocalCalendar& calendar;
    const QDateTime& from;
    const QDateTime& to;
    std::vector<AgendaItem>& into;

    void add(icalcomponent* event, const std::vector<time_t>& starts, const QSet<qint64>& moved) const
    {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const bool floating = !icaltime_is_utc(start) && !start.zone;
        const QString title = titleOf(event);
        for (const time_t seconds : starts) {
            QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
            if (floating) // libical reads a time without a zone as UTC; it is the user's wall clock
                at = QDateTime(at.date(), at.time(), calendar.zone);
            if (!moved.contains(at.toSecsSinceEpoch()) && at >= from && at <= to)
                into.push_back({at, title});
        }
    }
};

} // namespace

AgendaReading appointments(const QByteArray& ics, const QDateTime& from, const QDateTime& to,
                           const QStringList& ownAddresses, const LocalCalendar& calendar, const Budgets& budgets,
                           RecurrenceBudget* whole)
{
    AgendaReading reading;
    RecurrenceBudget file(budgets.file, whole);
    const CalendarFeed::Fed fed = CalendarFeed::read(ics, file);
    const bool tooLarge = file.partsSpentItself();
    if (!fed.calendar) {
        if (fed.cut)
            reading.notes << cutNote(tooLarge, false);
        return reading;
    }
    icalcomponent* const root = fed.calendar.get();
    // A zone-less time may lie up to a day off UTC: walk a wider window, then cut.
    const icaltimetype first = icalMoment(from.addDays(-1));
    const icaltimetype last = icalMoment(to.addDays(1));
    // No time past `last`'s year is read (afterTheYearsRead), and libical expands up to five
    // years past the later of the time read and today.
    const int lastYear = std::max(last.year, QDate::currentDate().year()) + 10;
    if (fed.cut) {
        keepWhatIsSound(root);
        reading.notes << cutNote(tooLarge, true);
    }
    const QStringList zones = dropRunawayZones(root, lastYear, budgets, file);
    QSet<QString> own;
    for (const QString& address : ownAddresses)
        own.insert(address.trimmed().toLower());
    const QHash<QString, QSet<qint64>> moved = movedInstances(root, calendar, last.year);
    const Occurrences occurrences{calendar, from, to, reading.appointments};
    QStringList overBudget;
    int rest = 0;
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (!shown(event, own) || tooFrequent(event))
            continue;
        RecurrenceBudget budget(budgets.event, &file);
        const std::optional<std::vector<time_t>> starts = instanceStarts(event, first, last, budget);
        if (!starts) {
            if (file.spent())
                ++rest;
            else
                overBudget << AgendaText::cleanTitle(titleOf(event));
            continue;
        }
        const bool replacesOne = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        const char* uid = icalcomponent_get_uid(event);
        occurrences.add(event, *starts, !replacesOne && uid ? moved.value(QString::fromUtf8(uid)) : QSet<qint64>());
    }
    if (!zones.isEmpty())
        reading.notes << zoneNote(zones);
    if (!overBudget.isEmpty())
        reading.notes << leftOutNote(overBudget);
    if (rest > 0)
        reading.notes << restNote(rest);
    return reading;
}

} // namespace tavrin::AgendaCalendarFile
