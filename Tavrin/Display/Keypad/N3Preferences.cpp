/*
 * Turns the preferences into a JSON object and back, and moves that object in and out of the
 * standard defaults under one key. Reading checks each member by itself, then accepts or rejects
 * the record as a whole, so a caller gets either the stored values or the built-in ones, not a
 * mix.
 */
#include "Tavrin/Display/Keypad/N3Preferences.h"

#include "common/Defaults.h"
#include "common/GuardedWriteError.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace tavrin {

namespace {

// One unknown or non-string entry voids the whole list, since skipping it would move the later
// tiles to other positions. Repeated tiles are kept and count toward the six that fromJson
// demands.
std::optional<std::vector<N3Tile>> tilesOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<N3Tile> tiles;
    for (const QJsonValue& entry : value.toArray()) {
        const std::optional<N3Tile> tile = entry.isString() ? enumFromString<N3Tile>(entry.toString()) : std::nullopt;
        if (!tile)
            return std::nullopt;
        tiles.push_back(*tile);
    }
    return tiles;
}

// Whole numbers only: 2.5 or "2" fail the record.
std::optional<QSet<int>> positionsOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QSet<int> positions;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isDouble())
            return std::nullopt;
        const double number = entry.toDouble();
        if (number != double(qint64(number)) || number < -2147483648.0 || number > 2147483647.0)
            return std::nullopt;
        // The set folds duplicates: [1, 1, 4] gives {1, 4}. Numbers above 5 are kept as well.
        positions.insert(int(number));
    }
    return positions;
}

} // namespace

QString N3Preferences::defaultsKey()
{
    return QStringLiteral("n3.preferences");
}

N3Preferences N3Preferences::fromJson(const QJsonValue& stored)
{
    if (!stored.isObject())
        return {};
    const QJsonObject object = stored.toObject();
    const QJsonValue enabled = object.value(u"enabled");
    const std::optional<std::vector<N3Tile>> tiles = tilesOf(object.value(u"tiles"));
    const std::optional<QSet<int>> discreet = positionsOf(object.value(u"discreet"));
    const QJsonValue quickValue = object.value(u"quick");
    const std::optional<N3Quick> quick = quickValue.isString() ? enumFromString<N3Quick>(quickValue.toString())
                                                               : std::nullopt;
    // A missing key reads as an undefined value, which fails its type test just as a wrong type
    // does.
    if (!enabled.isBool() || !tiles || tiles->size() != 6 || !discreet || !quick)
        return {};
    // Filled by position, so this order must match the order in which the members are declared.
    return {enabled.toBool(), *tiles, *discreet, *quick};
}

QJsonValue N3Preferences::toJson() const
{
    QJsonArray tileTexts;
    for (const N3Tile tile : tiles)
        tileTexts.append(enumToString(tile));
    // A set has no fixed order, so equal preferences may be stored with their positions arranged
    // differently.
    QJsonArray positions;
    for (const int position : discreet)
        positions.append(position);
    return QJsonObject{{QStringLiteral("enabled"), enabled},
                       {QStringLiteral("tiles"), tileTexts},
                       {QStringLiteral("discreet"), positions},
                       {QStringLiteral("quick"), enumToString(quick)}};
}

N3Preferences N3Preferences::load()
{
    return fromJson(Defaults::standard().value(defaultsKey()));
}

void N3Preferences::save() const
{
    try {
        Defaults::standard().setValue(defaultsKey(), toJson());
    } catch (const GuardedWriteError&) {
        // The domain's lock or its copy aside failed: nothing was written, as the pane expects.
    }
}

} // namespace tavrin
