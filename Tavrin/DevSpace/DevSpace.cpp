/*
 * Decides how readily each found item may go, and puts items, counts and totals into words and
 * numbers. tier() is the centre: the report's queries by tier and the check before a removal both
 * go through it, so they agree for the same moment. The time is passed in by the caller and no
 * state is kept, so equal input gives equal answers.
 */
#include "Tavrin/DevSpace/DevSpace.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace tavrin::DevSpace {

namespace {

// 30 days, and 3 days for throwaway devices on the next line.
constexpr qint64 staleSeconds = 2'592'000;
constexpr qint64 throwawayStaleSeconds = 259'200;

struct KindWords {
    Kind kind;
    const char* one;
    const char* several;
};

constexpr std::array<KindWords, 5> kindWords{{
    {Kind::derivedData, "Xcode build", "Xcode builds"},
    {Kind::simulator, "simulator", "simulators"},
    {Kind::emulator, "emulator", "emulators"},
    {Kind::deviceSupport, "iOS version", "iOS versions"},
    {Kind::cache, "cache", "caches"},
}};

// Each kind needs a row in the table above, because the search result is dereferenced as it is. A
// new kind therefore needs its words there first.
const KindWords& wordsOf(Kind kind)
{
    return *std::find_if(kindWords.begin(), kindWords.end(), [kind](const KindWords& w) { return w.kind == kind; });
}

template <typename Keep>
std::vector<Item> itemsWhere(const std::vector<Item>& items, Keep keep)
{
    std::vector<Item> kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept), keep);
    return kept;
}

qint64 sum(const std::vector<Item>& items)
{
    // The type of the start value is the type of the sum: a plain 0 would add up in int, too small
    // for sizes beyond 2 GB.
    return std::accumulate(items.begin(), items.end(), qint64(0),
                           [](qint64 total, const Item& item) { return total + item.bytes; });
}

bool ofKind(const Item& item, std::optional<Kind> kind)
{
    return !kind || item.kind == *kind;
}

} // namespace

// Up to three names are listed in full; five names a to e become "a, b, c +2".
QString names(const QStringList& list)
{
    if (list.size() <= 3)
        return list.join(QStringLiteral(", "));
    return list.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" +") + QString::number(list.size() - 3);
}

QString Status::label() const
{
    switch (which) {
    case Case::active:
        // The namespace is needed, as the member called names hides the function inside this
        // method.
        return QStringLiteral("active: ") + DevSpace::names(names);
    case Case::dormant:
        return QStringLiteral("dormant: ") + DevSpace::names(names);
    case Case::orphan:
        return reason;
    case Case::running:
        return QStringLiteral("running right now");
    case Case::recent:
        return QStringLiteral("used recently, project unknown");
    case Case::unknown:
        break;
    }
    return QStringLiteral("no projects known yet");
}

// The order of the tests matters: an offered status wins whatever the age, and running items,
// caches and items without a last use never move up by age. A simulator titled "QA iPhone" and
// last used 4 days ago, 345,600 seconds, is past its limit of 259,200; one titled "iPhone 15"
// waits for the 30 days.
Tier tier(const Item& item, const QDateTime& now)
{
    if (item.status.offered())
        return Tier::kannWeg;
    if (item.status.which == Status::Case::running || item.kind == Kind::cache || !item.lastUsed)
        return Tier::inGebrauch;
    const qint64 limit = isThrowaway(item) ? throwawayStaleSeconds : staleSeconds;
    return item.lastUsed->secsTo(now) >= limit ? Tier::wahrscheinlich : Tier::inGebrauch;
}

QString tierLabel(Tier tier)
{
    switch (tier) {
    case Tier::kannWeg:
        return QStringLiteral("Safe to Remove");
    case Tier::wahrscheinlich:
        return QStringLiteral("Probably Unneeded");
    case Tier::inGebrauch:
        return QStringLiteral("In Use");
    }
    return {};
}

bool isThrowaway(const Item& item)
{
    if (item.kind != Kind::simulator && item.kind != Kind::emulator)
        return false;
    // "test" must not follow a letter, so "my-test" and "Testing" match and "Latest" does not.
    // Dates match as "20240131" or "2024-01-31", but not as part of a longer run of digits. The
    // pattern is built once and then reused.
    static const QRegularExpression pattern(QStringLiteral(
        "(?i)(\\bQA\\b|\\be2e\\b|(^|[^a-z])test|agent-cli|smoke|(?<![0-9])20\\d{2}-?\\d{2}-?\\d{2}(?![0-9]))"));
    // Only the part before the separator is judged, so "test" after it does not make a device
    // throwaway.
    const qsizetype cut = item.title.indexOf(QStringLiteral(" \u00B7 "));
    const QString subject = cut < 0 ? item.title : item.title.left(cut);
    return pattern.match(subject).hasMatch();
}

bool stillAllowed(const Item& item, Tier chosen, const QDateTime& now)
{
    // Without this, choosing the In Use tier would let a running item through the comparison
    // below, which relies on the numeric order of the Tier values.
    if (item.status.which == Status::Case::running)
        return false;
    return static_cast<int>(tier(item, now)) <= static_cast<int>(chosen);
}

bool forcesRemoval(const Item& item)
{
    // Also true for an item that only its age made a suggestion, as its status did not offer it.
    return !item.status.offered();
}

QString countLine(const std::vector<Item>& items)
{
    QStringList parts;
    // The order of the kinds is fixed by allKinds, not by the items. Kinds without items are left
    // out, so an empty list gives an empty text.
    for (Kind kind : allKinds) {
        const auto count = std::count_if(items.begin(), items.end(), [kind](const Item& i) { return i.kind == kind; });
        if (count == 0)
            continue;
        const KindWords& words = wordsOf(kind);
        parts.append(QString::number(count) + u' ' + QString::fromUtf8(count == 1 ? words.one : words.several));
    }
    return parts.join(QStringLiteral(", "));
}

std::vector<Item> Report::itemsOf(Kind kind) const
{
    return itemsWhere(items, [kind](const Item& item) { return item.kind == kind; });
}

std::vector<Item> Report::offered(std::optional<Kind> kind) const
{
    // Goes by status alone and needs no time. It gives the same items as itemsAt() for the tier
    // kannWeg, which tier() returns for an offered status and nothing else.
    return itemsWhere(items, [kind](const Item& item) { return ofKind(item, kind) && item.status.offered(); });
}

qint64 Report::bytes(std::optional<Kind> kind) const
{
    return sum(itemsWhere(items, [kind](const Item& item) { return ofKind(item, kind); }));
}

qint64 Report::offeredBytes(std::optional<Kind> kind) const
{
    return sum(offered(kind));
}

std::vector<Item> Report::itemsAt(Tier wanted, std::optional<Kind> kind, const QDateTime& now) const
{
    return itemsWhere(items,
                      [&](const Item& item) { return ofKind(item, kind) && DevSpace::tier(item, now) == wanted; });
}

// Each item has exactly one tier at a given moment, so the three tiers together add up to bytes()
// for the same kind.
qint64 Report::bytesAt(Tier wanted, std::optional<Kind> kind, const QDateTime& now) const
{
    return sum(itemsAt(wanted, kind, now));
}

} // namespace tavrin::DevSpace
