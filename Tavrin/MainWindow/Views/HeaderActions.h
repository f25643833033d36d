#pragma once

// The small text buttons beside a list's title, worked out afresh from the store at each
// redraw: an action whose condition fails is absent.

#include "Tavrin/Store/MainList.h"

#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

class WibbeltStore;

struct HeaderAction {
    QString label;
    std::function<void()> run;
};

namespace headerActions {

std::vector<HeaderAction> of(WibbeltStore& store, MainList list);

} // namespace headerActions

} // namespace tavrin
