/*
 * Turns developer items, build leftovers and disk offers into one selectable list, and the ticked
 * keys back into works. A key ties the steps together: groups() puts it on the lines,
 * preselection() and pressed() collect it in a set, and works() looks it up again. A key with a
 * prefix is for the selection only; queueKey() strips it before the removal queue is asked. Which
 * lines may be ticked is decided by running, inUse and blocked, and the line builders and
 * preselection() must agree on that.
 */
#include "Tavrin/Disk/FreePick.h"

#include "Tavrin/Disk/DiskText.h"
#include "common/Formatters.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrin {
namespace {

// Developer items use their bare path as key, so the prefix keeps a leftovers project or an offer
// with the same path apart. Both prefixes must stay two characters long, since queueKey() cuts off
// exactly two.
const QString leftoverPrefix = QStringLiteral("L:");
const QString offerPrefix = QStringLiteral("O:");

QString offerKey(const DiskOffer& offer)
{
    return offerPrefix + offer.id();
}

FreePick::Line offerLine(const DiskOffer& offer)
{
    FreePick::Line line{offerKey(offer), offer.id(), offer.title, offer.detail, offer.bytes, !offer.blocked, {}, {}};
    if (offer.blocked)
        line.chip = QStringLiteral("in use");
    // Only a key that is an absolute path can be shown in the file manager; for other keys reveal
    // stays empty.
    if (offer.key.startsWith(u'/'))
        line.reveal = offer.key;
    return line;
}

FreePick::Line itemLine(const DevSpace::Item& item, const QDateTime& now)
{
    // A running item is still listed, with a chip that says why it cannot be ticked.
    const bool running = item.status.which == DevSpace::Status::Case::running;
    FreePick::Line line{item.path,  item.path, item.title, FreePick::itemDetail(item, now),
                        item.bytes, !running,  {},         {}};
    if (running)
        line.chip = QStringLiteral("running");
    return line;
}

FreePick::Line leftoverLine(const DiskWatch::ProjectSpace& project)
{
    // Names at most three folders, by their last path part, and does not say how many more there
    // are. The detail reads: verdict, the reason for being in use if there is one, then the names.
    QStringList names;
    for (std::size_t i = 0; i < project.leftovers.size() && i < 3; ++i)
        names << QFileInfo(project.leftovers[i].path).fileName();
    QString detail = project.verdict + QStringLiteral(" \u00B7 ");
    if (project.inUse)
        detail += *project.inUse + QStringLiteral(" \u00B7 ");
    detail += names.join(QStringLiteral(", "));
    FreePick::Line line{leftoverPrefix + project.path, project.path,   project.name, detail,
                        project.leftoverBytes(),       !project.inUse, {},           {}};
    if (project.inUse)
        line.chip = QStringLiteral("in use");
    return line;
}

template <typename T>
std::vector<T> largestFirst(std::vector<T> values)
{
    // The stable sort keeps values of equal size in their incoming order, so the list does not
    // jump between two calls.
    std::stable_sort(values.begin(), values.end(), [](const T& a, const T& b) { return a.bytes > b.bytes; });
    return values;
}

} // namespace

QString FreePick::tierTitle(DevSpace::Tier tier)
{
    return DevSpace::tierLabel(tier);
}

QString FreePick::itemDetail(const DevSpace::Item& item, const QDateTime& now)
{
    QString detail = DevSpace::isThrowaway(item) ? QStringLiteral("Test device \u00B7 ") : QString();
    detail += item.status.label();
    if (item.lastUsed)
        detail += QStringLiteral(" \u00B7 last used ") + formatters::relativeNamed(*item.lastUsed, now);
    return detail;
}

// Leftovers come first, then one group per tier that holds something. Lines show everything,
// whereas keys name only what may be ticked as a group. Offers stand above items in the lines, but
// their keys follow the items' keys.
std::vector<FreePick::Group> FreePick::groups(const QDateTime& now) const
{
    std::vector<Group> groups;
    if (!leftovers.empty()) {
        Group group{QStringLiteral("Build leftovers"), {}, {}};
        for (const DiskWatch::ProjectSpace& project : leftovers) {
            group.lines.push_back(leftoverLine(project));
            if (group.lines.back().selectable)
                group.keys << group.lines.back().key;
        }
        groups.push_back(std::move(group));
    }
    for (const DevSpace::Tier tier :
         {DevSpace::Tier::kannWeg, DevSpace::Tier::wahrscheinlich, DevSpace::Tier::inGebrauch}) {
        std::vector<DevSpace::Item> tierItems;
        std::copy_if(items.begin(), items.end(), std::back_inserter(tierItems),
                     [&](const DevSpace::Item& item) { return DevSpace::tier(item, now) == tier; });
        std::vector<DiskOffer> tierOffers;
        std::copy_if(offers.begin(), offers.end(), std::back_inserter(tierOffers),
                     [&](const DiskOffer& offer) { return offer.tier == tier; });
        if (tierItems.empty() && tierOffers.empty())
            continue;
        Group group{tierTitle(tier), {}, {}};
        QStringList offerKeys;
        for (const DiskOffer& offer : largestFirst(std::move(tierOffers))) {
            group.lines.push_back(offerLine(offer));
            if (!offer.blocked)
                offerKeys << group.lines.back().key;
        }
        for (const DevSpace::Item& item : largestFirst(std::move(tierItems))) {
            group.lines.push_back(itemLine(item, now));
            if (group.lines.back().selectable)
                group.keys << item.path;
        }
        group.keys << offerKeys;
        // Things in use can still be ticked one by one, but the group offers no keys to tick them
        // together.
        if (tier == DevSpace::Tier::inGebrauch)
            group.keys.clear();
        groups.push_back(std::move(group));
    }
    return groups;
}

// Goes through the pick rather than the chosen keys, so a key that is no longer listed is ignored
// and the order does not depend on the ticking. The tier at this moment is stored with a developer
// item; FreeConfirm later reads that one.
std::vector<FreeWork> FreePick::works(const QSet<QString>& chosen, const QDateTime& now) const
{
    std::vector<FreeWork> works;
    for (const DevSpace::Item& item : items)
        if (chosen.contains(item.path))
            works.push_back(FreeWork::dev(item, DevSpace::tier(item, now)));
    for (const DiskWatch::ProjectSpace& project : leftovers)
        if (chosen.contains(leftoverPrefix + project.path))
            works.push_back(FreeWork::leftovers(project));
    for (const DiskOffer& offer : offers)
        if (chosen.contains(offerKey(offer)))
            works.push_back(FreeWork::disk(offer));
    return works;
}

// The reverse of works(), except that the stored tier of a developer item is dropped and groups()
// works it out anew. The last branch relies on DiskOffer being the only alternative left; std::get
// would throw for another.
FreePick FreePick::of(const std::vector<FreeWork>& works)
{
    FreePick lines;
    for (const FreeWork& work : works) {
        if (const auto* dev = std::get_if<FreeWork::Dev>(&work.what))
            lines.items.push_back(dev->item);
        else if (const auto* project = std::get_if<DiskWatch::ProjectSpace>(&work.what))
            lines.leftovers.push_back(*project);
        else
            lines.offers.push_back(std::get<DiskOffer>(work.what));
    }
    return lines;
}

// Leftovers carry no tier and add nothing to the sum, whichever tier is asked for.
qint64 FreePick::bytesIn(const std::vector<FreeWork>& works, DevSpace::Tier tier)
{
    qint64 total = 0;
    for (const FreeWork& work : works) {
        const auto* dev = std::get_if<FreeWork::Dev>(&work.what);
        const auto* offer = std::get_if<DiskOffer>(&work.what);
        if ((dev && dev->chosen == tier) || (offer && offer->tier == tier))
            total += work.bytes();
    }
    return total;
}

// Ticks whatever is not running, in use or blocked, without a look at the tier; what the pick was
// filled with decides how far this reaches.
QSet<QString> FreePick::preselection() const
{
    QSet<QString> keys;
    for (const DevSpace::Item& item : items)
        if (item.status.which != DevSpace::Status::Case::running)
            keys.insert(item.path);
    for (const DiskWatch::ProjectSpace& project : leftovers)
        if (!project.inUse)
            keys.insert(leftoverPrefix + project.path);
    for (const DiskOffer& offer : offers)
        if (!offer.blocked)
            keys.insert(offerKey(offer));
    return keys;
}

// "L:/p/app" becomes "/p/app", while the bare path of a developer item passes unchanged.
QString FreePick::queueKey(const QString& selectionKey)
{
    return selectionKey.startsWith(leftoverPrefix) || selectionKey.startsWith(offerPrefix) ? selectionKey.mid(2)
                                                                                           : selectionKey;
}

// Open here means free to be ticked: the queue does not know the key, or its state there is no
// longer open. A key whose state is still open in the queue gives false, which keeps it from being
// queued twice.
bool FreePick::open(const QString& selectionKey, const QueueState& state)
{
    const std::optional<FreeState> known = state(queueKey(selectionKey));
    return !known || !known->open();
}

QStringList FreePick::openKeys(const QStringList& keys, const QueueState& state)
{
    QStringList open;
    // The qualified name is needed because the local list called open hides the function.
    for (const QString& key : keys)
        if (FreePick::open(key, state))
            open << key;
    return open;
}

std::optional<QString> FreePick::buttonTitle(const QStringList& openKeys, const QSet<QString>& chosen)
{
    if (openKeys.isEmpty())
        return std::nullopt;
    const bool all = std::all_of(openKeys.begin(), openKeys.end(),
                                 [&](const QString& key) { return chosen.contains(key); });
    return all && !chosen.isEmpty() ? QStringLiteral("Select None") : QStringLiteral("Select All");
}

// With a and b open and a and c chosen, one press gives a, b and c; the next removes a and b and
// leaves c. Chosen keys outside the open ones are never touched, and an empty list of open keys
// changes nothing.
QSet<QString> FreePick::pressed(const QStringList& openKeys, QSet<QString> chosen)
{
    const bool all = std::all_of(openKeys.begin(), openKeys.end(),
                                 [&](const QString& key) { return chosen.contains(key); });
    for (const QString& key : openKeys) {
        if (all)
            chosen.remove(key);
        else
            chosen.insert(key);
    }
    return chosen;
}

QString FreePick::summary(const std::vector<FreeWork>& works)
{
    qint64 total = 0;
    for (const FreeWork& work : works)
        total += work.bytes();
    return QString::number(works.size()) + QStringLiteral(" selected \u00B7 ") + diskText::bytes(total);
}

} // namespace tavrin
