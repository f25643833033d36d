#pragma once

// A small text button beside a list's title. The feature that registers the list works its
// actions out afresh from the store at each redraw: an action whose condition fails is absent.

#include <QString>

#include <functional>

namespace tavrin {

class WibbeltStore;

struct HeaderAction {
    QString label;
    std::function<void()> run;
    // Its whole effect is to change what the window shows: within the live link's reach.
    bool onlyShows = false;

    // The button that selects `route` in the store.
    static HeaderAction selecting(WibbeltStore& store, QString label, QString route);
};

} // namespace tavrin
