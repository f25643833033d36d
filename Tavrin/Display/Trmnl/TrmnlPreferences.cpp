/*
 * Turns the display settings into JSON and back. load() hands the stored value to fromStored(),
 * which yields the defaults, the fail-safe record or the stored settings with their order
 * completed by normalisedOrder(). save() writes the whole object that toJson() builds. One
 * unreadable field condemns the whole record, so damaged settings hide every block rather than
 * reveal one the user had hidden.
 */
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"

#include "common/Defaults.h"

#include <QJsonArray>

#include <algorithm>

namespace tavrin {

namespace {

// One bad entry, such as a number or an unknown name, rejects the whole list: skipping it in
// "hidden" would show a block meant to stay hidden. A missing key is not an array and so counts as
// unreadable, while an empty array gives an empty list.
std::optional<std::vector<TrmnlBlock>> blocksOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<TrmnlBlock> blocks;
    for (const QJsonValue& entry : value.toArray()) {
        const std::optional<TrmnlBlock> block = entry.isString() ? TrmnlBlocks::fromRawValue(entry.toString())
                                                                 : std::nullopt;
        if (!block)
            return std::nullopt;
        blocks.push_back(*block);
    }
    return blocks;
}

QJsonArray namesOf(const std::vector<TrmnlBlock>& blocks)
{
    QJsonArray names;
    for (TrmnlBlock block : blocks)
        names.append(TrmnlBlocks::rawValue(block));
    return names;
}

// A QSet has no fixed iteration order, so the blocks are sorted to make equal sets give equal
// JSON.
QJsonArray namesOf(const QSet<TrmnlBlock>& blocks)
{
    std::vector<TrmnlBlock> sorted(blocks.begin(), blocks.end());
    std::sort(sorted.begin(), sorted.end());
    return namesOf(sorted);
}

TrmnlPreferences failSafe()
{
    TrmnlPreferences prefs;
    prefs.enabled = false;
    // A push asked for by hand does not look at `enabled`, so the blocks are hidden as well.
    prefs.hidden = QSet<TrmnlBlock>(TrmnlBlocks::all.begin(), TrmnlBlocks::all.end());
    return prefs;
}

} // namespace

std::vector<TrmnlBlock> TrmnlPreferences::defaultOrder()
{
    return {TrmnlBlock::focus, TrmnlBlock::mac,      TrmnlBlock::goals, TrmnlBlock::todos,     TrmnlBlock::agenda,
            TrmnlBlock::quote, TrmnlBlock::sessions, TrmnlBlock::today, TrmnlBlock::decisions, TrmnlBlock::report};
}

const QString& TrmnlPreferences::defaultsKey()
{
    static const QString key = QStringLiteral("trmnl.preferences");
    return key;
}

std::vector<TrmnlBlock> TrmnlPreferences::normalisedOrder(const std::vector<TrmnlBlock>& stored)
{
    std::vector<TrmnlBlock> walk;
    if (std::find(stored.begin(), stored.end(), TrmnlBlock::focus) == stored.end())
        walk = {TrmnlBlock::focus, TrmnlBlock::mac, TrmnlBlock::goals, TrmnlBlock::todos};
    walk.insert(walk.end(), stored.begin(), stored.end());
    walk.insert(walk.end(), TrmnlBlocks::all.begin(), TrmnlBlocks::all.end());
    std::vector<TrmnlBlock> order;
    for (TrmnlBlock block : walk)
        if (std::find(order.begin(), order.end(), block) == order.end())
            order.push_back(block);
    return order;
}

TrmnlPreferences TrmnlPreferences::fromStored(const QJsonValue& stored)
{
    if (!stored.isObject())
        return {};
    const QJsonObject object = stored.toObject();
    const QJsonValue enabled = object.value(QStringLiteral("enabled"));
    const auto order = blocksOf(object.value(QStringLiteral("order")));
    const auto hidden = blocksOf(object.value(QStringLiteral("hidden")));
    const auto discreet = blocksOf(object.value(QStringLiteral("discreet")));
    const QJsonValue automatic = object.value(QStringLiteral("automaticFocus"));
    // A missing or null value is readable and leaves the choice unset; a value of another type,
    // such as a string, brings the fail-safe record.
    const bool automaticReadable = automatic.isUndefined() || automatic.isNull() || automatic.isBool();
    if (!enabled.isBool() || !order || !hidden || !discreet || !automaticReadable)
        return failSafe();
    TrmnlPreferences prefs;
    prefs.enabled = enabled.toBool();
    prefs.order = normalisedOrder(*order);
    prefs.hidden = QSet<TrmnlBlock>(hidden->begin(), hidden->end());
    prefs.discreet = QSet<TrmnlBlock>(discreet->begin(), discreet->end());
    if (automatic.isBool())
        prefs.automaticFocus = automatic.toBool();
    return prefs;
}

QJsonObject TrmnlPreferences::toJson() const
{
    QJsonObject object{{QStringLiteral("enabled"), enabled},
                       {QStringLiteral("order"), namesOf(order)},
                       {QStringLiteral("hidden"), namesOf(hidden)},
                       {QStringLiteral("discreet"), namesOf(discreet)}};
    // Written only when set, so an unset choice is still unset after a save and a load.
    if (automaticFocus)
        object.insert(QStringLiteral("automaticFocus"), *automaticFocus);
    return object;
}

TrmnlPreferences TrmnlPreferences::load()
{
    return fromStored(Defaults::standard().value(defaultsKey()));
}

Result<void> TrmnlPreferences::save() const
{
    return Defaults::standard().store(defaultsKey(), toJson());
}

} // namespace tavrin
