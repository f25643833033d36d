/*
 * Turns the feed's entries into list lines in one pass: each entry is put into an age group, then
 * every group that isn't empty gives a heading followed by its lines. The steering items are
 * indexed by id first, so that each line finds its verdict without a search. Groups and index hold
 * pointers into the inputs, which must therefore outlive the call to rows(); the lines returned
 * are built from their texts.
 */
#include "Tavrin/Doorman/Views/ArbeitListRows.h"

#include "Tavrin/ReadModel/Views/VerdictLook.h"

#include <QHash>

#include <limits>

namespace tavrin::ArbeitListRows {

namespace {

struct AgeGroup {
    const char* key;
    const char* title;
    qint64 fromDays; // whole days ago, inclusive; the first group takes everything below 1
};

// Must stay in ascending order of `fromDays`, as groupOf() takes the last group that fits.
constexpr AgeGroup ageGroups[] = {
    {"today", "Today", std::numeric_limits<qint64>::min()}, {"week", "Last 7 days", 1}, {"earlier", "Earlier", 8}};

// The last group whose start is reached wins: 7 days passes the first two starts but not 8, so it
// falls in "Last 7 days", and 8 days in "Earlier". A date in the future gives a negative or zero
// count and stays in "Today".
int groupOf(qint64 daysAgo)
{
    int group = 0;
    for (int index = 0; index < int(std::size(ageGroups)); ++index) {
        if (daysAgo >= ageGroups[index].fromDays)
            group = index;
    }
    return group;
}

// The later of two rows with one id wins, as in a dictionary built in list order.
QHash<QUuid, const SteeringItem*> itemsById(const std::vector<SteeringItem>& items)
{
    QHash<QUuid, const SteeringItem*> byId;
    byId.reserve(qsizetype(items.size()));
    for (const SteeringItem& item : items)
        byId.insert(item.id, &item);
    return byId;
}

// Two cases differ here: an entry without a local project or steering row gets no mark at all,
// while a row without a decision valid at `now` still asks VerdictLook, with no verdict.
std::optional<RowMark> markOf(const ActivityFeed::Entry& entry, const QHash<QUuid, const SteeringItem*>& items,
                              const QDateTime& now)
{
    if (!entry.localId)
        return std::nullopt;
    const SteeringItem* item = items.value(*entry.localId);
    if (!item)
        return std::nullopt;
    // hasDecision() is asked first because `decision` is read only when it says yes.
    return VerdictLook::mark(item->hasDecision(now) ? std::optional(item->decision->verdict) : std::nullopt);
}

ListRow lineOf(const ActivityFeed::Entry& entry, const QHash<QUuid, const SteeringItem*>& items, const QDateTime& now)
{
    QString subtitle = ActivityFeed::text(entry.source) + QStringLiteral(" · ")
        + ActivityFeed::ageText(entry.date, now);
    if (!entry.localId)
        subtitle += QStringLiteral(" · only on GitHub");
    ListRow line = ListRow::item(QStringLiteral("row:") + entry.id, entry.name, subtitle, markOf(entry, items, now),
                                 entry.id);
    line.trailing = entry.verdict.value_or(QString());
    return line;
}

} // namespace

QString emptyText(bool inventoryLoading, bool inventoryLoaded)
{
    // Must come first: during the first load the inventory is also not yet loaded, and the next
    // test would report a failure too early.
    if (inventoryLoading)
        return QStringLiteral("The GitHub inventory is still loading — the pushes follow shortly.");
    if (!inventoryLoaded)
        return QStringLiteral(
            "No work found. GitHub pushes are missing: the inventory could not load (is gh signed in?).");
    return QStringLiteral("No commits, GitHub pushes or Claude sessions in this period.");
}

std::vector<ListRow> rows(const Inputs& inputs)
{
    if (inputs.entries.empty())
        return {
            ListRow::emptyLine(emptyText(inputs.inventoryLoading, inputs.inventoryLoaded), QStringLiteral("moon.zzz"))};
    // Entries are appended in feed order, so each group stays newest first.
    std::vector<const ActivityFeed::Entry*> grouped[std::size(ageGroups)];
    for (const ActivityFeed::Entry& entry : inputs.entries)
        grouped[groupOf(ActivityFeed::wholeDaysAgo(entry.date, inputs.now))].push_back(&entry);
    const QHash<QUuid, const SteeringItem*> items = itemsById(inputs.items);
    std::vector<ListRow> lines;
    // Room for the most lines possible: 5 entries need at most 5 lines and 3 headings.
    lines.reserve(inputs.entries.size() + std::size(ageGroups));
    for (std::size_t group = 0; group < std::size(ageGroups); ++group) {
        if (grouped[group].empty())
            continue;
        lines.push_back(ListRow::section(QStringLiteral("section:") + QLatin1String(ageGroups[group].key),
                                         QLatin1String(ageGroups[group].title) + QStringLiteral(" · ")
                                             + QString::number(grouped[group].size())));
        for (const ActivityFeed::Entry* entry : grouped[group])
            lines.push_back(lineOf(*entry, items, inputs.now));
    }
    return lines;
}

} // namespace tavrin::ArbeitListRows
