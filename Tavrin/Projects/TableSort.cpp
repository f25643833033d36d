/*
 * Puts the table's rows into the order of a sort key and direction. sortRows() splits the rows
 * into one list per kind, sorts each by the rules for that kind and refills the caller's vector.
 * Numeric keys are compared as integers, text keys through a collator for the user's language.
 * Stale days, steering rows and the current time come from the TableLookups passed in, so the
 * order agrees with facts taken from the same object. As the sorts are stable, sorting by Name and
 * then by Tier leaves the names in order within each tier.
 */
#include "Tavrin/Projects/TableSort.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace tavrin::TableSorting {

namespace {

using Verdict = PortfolioDecision::Verdict;

// Made on a thread's first text sort and then kept, so a default locale changed later does not
// reach that thread. The C locale has no language's order to offer, so US English takes its place.
const QCollator& sortCollator()
{
    // Per thread: a collator must not be shared between threads.
    thread_local const QCollator collator = [] {
        const QLocale user;
        QCollator made{user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : user};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

int tierRank(Tier tier)
{
    switch (tier) {
    case Tier::Discovered:
        return 0;
    case Tier::Triaged:
        return 1;
    case Tier::Deep:
        return 2;
    }
    // Reached only by a value outside the enum, which then ranks with Discovered.
    return 0;
}

// A comparison on one key; a before b in the ascending direction.
template <typename T>
using Less = std::function<bool(const T&, const T&)>;

template <typename T, typename Key>
Less<T> byNumber(Key key, bool ascending)
{
    return [key, ascending](const T& a, const T& b) { return ascending ? key(a) < key(b) : key(a) > key(b); };
}

// Descending tests for order > 0 instead of negating the ascending result. A negated "less" would
// be true for equal texts, which breaks the strict ordering std::stable_sort requires; this way
// equal texts keep their relative order in both directions.
template <typename T, typename Key>
Less<T> byText(Key key, bool ascending)
{
    return [key, ascending](const T& a, const T& b) {
        const int order = sortCollator().compare(key(a), key(b));
        return ascending ? order < 0 : order > 0;
    };
}

// Numbers for the numeric keys are read once per row, not once per comparison.
template <typename T, typename Key>
void sortByCachedNumber(std::vector<T>& items, Key key, bool ascending)
{
    std::vector<std::pair<qint64, T>> keyed;
    keyed.reserve(items.size());
    // std::move is only a cast here: key(item) has returned before the pair's constructor takes
    // the item's contents, so the key is read from an intact item.
    for (T& item : items)
        keyed.emplace_back(key(item), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    // The items were left moved-from above, but the vector kept its size, so each slot is simply
    // assigned again.
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = std::move(keyed[i].second);
}

void sortLocals(std::vector<PriorityProject>& locals, const TableSort& sort, const TableLookups& lookups)
{
    const bool up = sort.ascending;
    switch (sort.key) {
    case SortKey::GemScore:
        return sortByCachedNumber(
            locals, [](const PriorityProject& p) { return p.gemScore; }, up);
    // A project without a favorite counts as 0: ahead of a rating of 1 when ascending, behind it
    // when descending.
    case SortKey::Favorite:
        return sortByCachedNumber(
            locals, [](const PriorityProject& p) { return p.favorite.value_or(0); }, up);
    // Uses the same liveStale() that fills RowFacts, not the project's own field, so rows are
    // ordered by the number in their facts.
    case SortKey::StaleDays:
        return sortByCachedNumber(
            locals, [&](const PriorityProject& p) { return lookups.liveStale(p); }, up);
    case SortKey::Tier:
        return sortByCachedNumber(
            locals, [](const PriorityProject& p) { return qint64(tierRank(p.tier)); }, up);
    case SortKey::Steering:
        return sortByCachedNumber(
            locals, [&](const PriorityProject& p) { return qint64(steerRank(p, lookups)); }, up);
    case SortKey::Name:
        std::stable_sort(locals.begin(), locals.end(),
                         byText<PriorityProject>([](const PriorityProject& p) { return p.name; }, up));
        return;
    case SortKey::Commit:
        std::stable_sort(locals.begin(), locals.end(),
                         byText<PriorityProject>([](const PriorityProject& p) { return p.lastCommitMessage; }, up));
        return;
    // Projects without a note compare as empty text and so stay together, in their current order.
    case SortKey::AiNote:
        std::stable_sort(
            locals.begin(), locals.end(),
            byText<PriorityProject>([](const PriorityProject& p) { return p.aiNote.value_or(QString()); }, up));
        return;
    }
}

// Keys other than StaleDays and Name fall through both branches and leave the list untouched.
void sortRemotes(std::vector<GitHubRepo>& remotes, const TableSort& sort, const TableLookups& lookups)
{
    if (sort.key == SortKey::StaleDays)
        sortByCachedNumber(
            remotes, [&](const GitHubRepo& r) { return r.staleDays(lookups.now()); }, sort.ascending);
    else if (sort.key == SortKey::Name)
        std::stable_sort(remotes.begin(), remotes.end(),
                         byText<GitHubRepo>([](const GitHubRepo& r) { return r.name; }, sort.ascending));
}

} // namespace

// The tens give the group and the verdict's index is added within it, so an index must stay below
// 10 or the groups would overlap. A likely proposal whose verdict has index 1 gives 20 - 10 + 1 =
// 11; a standing decision with index 3 gives 33.
int steerRank(const PriorityProject& project, const TableLookups& lookups)
{
    const SteeringItem* item = lookups.steering(project.id);
    if (!item)
        return 99;
    const QDateTime& now = lookups.now();
    int base = 0;
    // The order of the tests matters: a review date is only considered when hasDecision() is
    // false.
    if (item->hasDecision(now))
        base = 30;
    else if (item->reviewDue(now))
        base = 0;
    else
        base = 20 - 10 * int(item->proposal.confidence);
    // A stored decision supplies the verdict even when its review is due, so such a row gets 0
    // plus the decided verdict's index, not the proposal's.
    const Verdict verdict = item->decision ? item->decision->verdict : item->proposal.verdict;
    return base + int(verdict);
}

void sortRows(std::vector<TableRow>& rows, const std::optional<TableSort>& sort, const TableLookups& lookups)
{
    if (!sort)
        return;
    std::vector<PriorityProject> locals;
    std::vector<GitHubRepo> remotes;
    for (const TableRow& row : rows) {
        if (const PriorityProject* project = row.project())
            locals.push_back(*project);
        else
            remotes.push_back(*row.repo());
    }
    sortLocals(locals, *sort, lookups);
    sortRemotes(remotes, *sort, lookups);
    rows.clear();
    rows.reserve(locals.size() + remotes.size());
    // Locals go back first whatever the direction; descending reverses the order within a kind,
    // not the kinds.
    for (PriorityProject& project : locals)
        rows.push_back(TableRow::local(std::move(project)));
    for (GitHubRepo& repo : remotes)
        rows.push_back(TableRow::remote(std::move(repo)));
}

} // namespace tavrin::TableSorting
