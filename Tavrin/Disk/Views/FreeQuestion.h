#pragma once

// The question before works go to the removal queue (FreeConfirm's texts over the page): red
// and cancelled by Return where something of it is in use. `confirmed` runs on yes, never after
// `over` has gone; nothing is asked for no works.

#include "Tavrin/DevSpace/FreeWork.h"

#include <functional>
#include <vector>

class QWidget;

namespace tavrin {

void askToFree(QWidget& over, const std::vector<FreeWork>& works, std::function<void()> confirmed);

} // namespace tavrin
