#pragma once

// The display's settings: whether the push runs, the order of the blocks, which are hidden and
// which are shown without names, and whether free focus places fill from the projects In
// Progress. One JSON object under the defaults key "trmnl.preferences"; the settings pane is its
// only writer and every reader loads it afresh.

#include "Tavrin/Display/Trmnl/TrmnlBlock.h"
#include "common/Result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <optional>
#include <vector>

namespace tavrin {

struct TrmnlPreferences {
    bool enabled = false;
    std::vector<TrmnlBlock> order = defaultOrder();
    QSet<TrmnlBlock> hidden;
    QSet<TrmnlBlock> discreet;
    std::optional<bool> automaticFocus; // unset counts as on

    static std::vector<TrmnlBlock> defaultOrder();
    static const QString& defaultsKey();

    bool automaticFocusOn() const { return automaticFocus.value_or(true); }

    // The stored value: the defaults when nothing is stored, the fail-safe value (push off, every
    // block hidden) when it cannot be read, else the stored one with its order completed.
    static TrmnlPreferences load();
    // Writes the whole record; a write that fails (the settings' lock refused too) leaves the
    // stored value as it was and says why.
    Result<void> save() const;

    // The same rules over the stored value (undefined: nothing stored; not an object: no
    // stored preferences either).
    static TrmnlPreferences fromStored(const QJsonValue& stored);
    QJsonObject toJson() const;
    // Every block once: focus, mac, goals, todos in front when the order lacks focus, then the
    // blocks missing, in declaration order; repeats dropped.
    static std::vector<TrmnlBlock> normalisedOrder(const std::vector<TrmnlBlock>& stored);

    bool operator==(const TrmnlPreferences&) const = default;
};

inline size_t qHash(TrmnlBlock block, size_t seed = 0)
{
    return ::qHash(int(block), seed);
}

} // namespace tavrin
