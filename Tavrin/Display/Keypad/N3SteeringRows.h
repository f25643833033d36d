#pragma once

// The keypad's projects from the steering rows: the focus projects (chosen by the display's own
// focus rule, FocusSelection, so the keys and the display show the same ones) and the open
// decisions (no decision yet, or a park whose review is due on a row that is not frozen; a row
// decided by an older record never counts).

#include "Tavrin/Display/Keypad/N3Facts.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QSet>

#include <vector>

namespace tavrin::n3SteeringRows {

// The arguments are those of FocusSelection::select.
std::vector<N3Facts::Entry> focus(const std::vector<SteeringItem>& pinned, bool automatic,
                                  const std::vector<SteeringItem>& inProgress, const QSet<QString>& activePaths);
std::vector<N3Facts::Entry> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now);

} // namespace tavrin::n3SteeringRows
