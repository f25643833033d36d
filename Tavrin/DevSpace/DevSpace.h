#pragma once

// The vocabulary of the developer space: what an item is (its kind), who uses it (its status),
// how safely it can go (its tier), and the pure rules every caller applies to an item before it
// offers or removes it.

#include "common/EnumText.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tavrin::DevSpace {

enum class Kind { derivedData, simulator, emulator, deviceSupport, cache };
inline constexpr std::array<Kind, 5> allKinds{Kind::derivedData, Kind::simulator, Kind::emulator, Kind::deviceSupport,
                                              Kind::cache};
// The kinds this system has: the Android virtual devices and the tool caches. The others stay
// readable, since reports and the removal queue may name them, but never hold an item here, so
// no page or storage row shows them.
inline constexpr std::array<Kind, 2> kindsHere{Kind::emulator, Kind::cache};
constexpr bool isHere(Kind kind)
{
    return kind == Kind::emulator || kind == Kind::cache;
}

// Ordered by safety: a lower tier goes more safely.
enum class Tier { kannWeg = 0, wahrscheinlich = 1, inGebrauch = 2 };

struct Status final {
    enum class Case { active, dormant, orphan, running, recent, unknown };
    Case which = Case::unknown;
    // The owning projects' names (active, dormant).
    QStringList names;
    // Why no owner is known (orphan).
    QString reason;

    static Status active(QStringList names) { return {Case::active, std::move(names), {}}; }
    static Status dormant(QStringList names) { return {Case::dormant, std::move(names), {}}; }
    static Status orphan(QString reason) { return {Case::orphan, {}, std::move(reason)}; }
    static Status running() { return {Case::running, {}, {}}; }
    static Status recent() { return {Case::recent, {}, {}}; }
    static Status unknown() { return {Case::unknown, {}, {}}; }

    // Dormant and orphan items are offered for removal.
    bool offered() const { return which == Case::dormant || which == Case::orphan; }
    QString label() const;
    bool operator==(const Status&) const = default;
};

// A tool world a project belongs to and a cache serves.
enum class Ecosystem { node, flutter, android, cocoapods, swift, python, expo };

// A portfolio project as the ownership rules see it.
struct Project final {
    QString path;
    QString name;
    // Counts as worked on.
    bool active = false;
    QStringList bundleIds;
    QSet<Ecosystem> ecosystems;
    bool operator==(const Project&) const = default;
};

struct Item final {
    Kind kind = Kind::cache;
    // Absolute path; the item's identity.
    QString path;
    QString title;
    qint64 bytes = 0;
    std::optional<QDateTime> lastUsed;
    Status status;
    // The tool's own key (a virtual device's name), absent for the other kinds.
    std::optional<QString> handle;

    const QString& id() const { return path; }
    bool operator==(const Item&) const = default;
};

struct Report final {
    std::vector<Item> items;
    QDateTime measuredAt;

    std::vector<Item> itemsOf(Kind kind) const;
    std::vector<Item> offered(std::optional<Kind> kind = std::nullopt) const;
    qint64 bytes(std::optional<Kind> kind = std::nullopt) const;
    qint64 offeredBytes(std::optional<Kind> kind = std::nullopt) const;
    std::vector<Item> itemsAt(Tier tier, std::optional<Kind> kind, const QDateTime& now) const;
    qint64 bytesAt(Tier tier, std::optional<Kind> kind, const QDateTime& now) const;
    bool operator==(const Report&) const = default;
};

// Up to three names joined by ", "; more than three end in " +" and the number of the others.
QString names(const QStringList& names);
Tier tier(const Item& item, const QDateTime& now);
// "Safe to Remove", "Probably Unneeded" or "In Use": the tier as the pages and the log name it.
QString tierLabel(Tier tier);
// Only a simulator or an emulator whose name reads like a test or throw-away device.
bool isThrowaway(const Item& item);
// The re-check right before a removal, on a freshly measured copy of the item.
bool stillAllowed(const Item& item, Tier chosen, const QDateTime& now);
// Whether the removal of an item that its re-check let go passes the status fence by force:
// every item but a dormant or orphan one, which pass without. A running item is never removed.
bool forcesRemoval(const Item& item);
// "2 caches, 1 emulator": the kinds that occur, in kind order.
QString countLine(const std::vector<Item>& items);

} // namespace tavrin::DevSpace

namespace tavrin {

template <>
struct EnumText<DevSpace::Kind> {
    static constexpr std::pair<DevSpace::Kind, const char*> values[] = {
        {DevSpace::Kind::derivedData, "derivedData"},
        {DevSpace::Kind::simulator, "simulator"},
        {DevSpace::Kind::emulator, "emulator"},
        {DevSpace::Kind::deviceSupport, "deviceSupport"},
        {DevSpace::Kind::cache, "cache"},
    };
};

template <>
struct EnumText<DevSpace::Tier> {
    static constexpr std::pair<DevSpace::Tier, const char*> values[] = {
        {DevSpace::Tier::kannWeg, "kannWeg"},
        {DevSpace::Tier::wahrscheinlich, "wahrscheinlich"},
        {DevSpace::Tier::inGebrauch, "inGebrauch"},
    };
};

} // namespace tavrin
