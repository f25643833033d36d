#pragma once

// The small text buttons beside a list's title, worked out afresh from the store at each
// redraw: an action whose condition fails is absent.

#include "Tavrin/Store/MainList.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

class DoormanStore;
class WibbeltStore;

struct HeaderAction {
    QString label;
    std::function<void()> run;
};

namespace headerActions {

std::vector<HeaderAction> of(WibbeltStore& store, MainList list);
// The end-of-day check: running work first, then the evening review.
QCoro::Task<> runningThenEvening(DoormanStore* doorman);

} // namespace headerActions

} // namespace tavrin
