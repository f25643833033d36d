#pragma once

// The user's settings of the keypad bridge, kept as one JSON object under the defaults key
// "n3.preferences". Every reader loads them afresh; the settings pane is the only writer. What
// cannot be read whole (a missing key, a wrong type, an unknown tile, not six tiles) falls back
// to the defaults, so the bridge stays off until the user turns it on again.

#include "Tavrin/Display/Keypad/N3Quick.h"
#include "Tavrin/Display/Keypad/N3Tile.h"

#include <QJsonValue>
#include <QSet>

#include <vector>

namespace tavrin {

struct N3Preferences {
    bool enabled = false;
    std::vector<N3Tile> tiles = {n3Tiles::all.begin(), n3Tiles::all.end()};
    // Key positions whose tile shows discreetly; numbers outside 0 to 5 match no key.
    QSet<int> discreet;
    N3Quick quick = N3Quick::cleanup;

    bool operator==(const N3Preferences&) const = default;

    static QString defaultsKey();
    static N3Preferences fromJson(const QJsonValue& stored);
    QJsonValue toJson() const;

    static N3Preferences load();
    // Nothing is said when the write fails: the pane keeps its copy.
    void save() const;
};

} // namespace tavrin
