#pragma once

// The keypad's projects from the steering rows: the focus projects (the rows In Progress, by
// the time they went in progress and then by name, at most three) and the open decisions (no
// decision yet, or a park whose review is due on a row that is not frozen; a row decided by an
// older record never counts).

#include "Tavrin/Display/N3Facts.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>

#include <vector>

namespace tavrin::n3SteeringRows {

std::vector<N3Facts::Entry> focus(const std::vector<SteeringItem>& rows, const QDateTime& now);
std::vector<N3Facts::Entry> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now);

} // namespace tavrin::n3SteeringRows
