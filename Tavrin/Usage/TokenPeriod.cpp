/*
 * Sums the stored days of a rollup over one period. The period's start and the current time become
 * day keys, and the ordered day map is walked from one to the other, adding up tallies per folder
 * and per model.
 */
#include "Tavrin/Usage/TokenPeriod.h"

#include <QHash>

namespace tavrin::ClaudeTokenHistory {

namespace {

std::vector<ClaudeUsage::NamedTally> countedList(const QHash<QString, Tally>& sums)
{
    std::vector<ClaudeUsage::NamedTally> list;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        // A tally can fall back to zero when Rollup::add moves a message elsewhere; such rows are
        // left out.
        if (it.value().counted() > 0)
            list.push_back({it.key(), it.value()});
    }
    ClaudeUsage::sortByCounted(list);
    return list;
}

QDate firstDate(Period period, const QDate& date)
{
    switch (period) {
    case Period::heute:
        return date;
    case Period::woche:
        // A Wednesday (3) goes back two days, a Sunday (7) six.
        return date.addDays(1 - date.dayOfWeek()); // ISO weekdays: Monday is 1
    case Period::monat:
        return QDate(date.year(), date.month(), 1);
    case Period::jahr:
        return QDate(date.year(), 1, 1);
    }
    return date;
}

} // namespace

QDateTime periodStart(Period period, const QDateTime& date, const QTimeZone& zone)
{
    // The instant is converted to the zone first, as the date may differ there. startOfDay also
    // copes with days that have no midnight because the clocks change.
    return firstDate(period, date.toTimeZone(zone).date()).startOfDay(zone);
}

PeriodSummary summary(const Rollup& rollup, Period period, const QDateTime& now, const QTimeZone& zone)
{
    const QString startKey = key(periodStart(period, now, zone), zone);
    const QString endKey = key(now, zone);
    PeriodSummary result;
    result.period = period;
    if (!rollup.days.empty())
        result.firstDay = rollup.days.begin()->first;
    QHash<QString, Tally> folders;
    QHash<QString, Tally> families;
    for (auto it = rollup.days.lower_bound(startKey); it != rollup.days.end() && it->first <= endKey; ++it) {
        ++result.days;
        for (const auto& [folder, tally] : it->second.projects) {
            folders[folder] += tally;
            // Only the projects feed the total: the models split the same tokens again.
            result.total += tally;
        }
        for (const auto& [name, tally] : it->second.models)
            families[name] += tally;
    }
    result.byProject = countedList(folders);
    result.byModel = countedList(families);
    return result;
}

} // namespace tavrin::ClaudeTokenHistory
