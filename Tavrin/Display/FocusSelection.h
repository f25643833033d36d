#pragma once

// The projects the display's focus block (and the keypad's focus tile) shows, at most three:
// the user's Focus list first, in its order; with automatic filling, free places go to the
// projects In Progress, those with an agent at work first, then by name. A project is never
// shown twice. Pure.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::FocusSelection {

inline constexpr std::size_t limit = 3;

// `inProgress`: the rows In Progress in their own order (oldest stamp first); `activePaths`:
// the folders agents work in.
std::vector<SteeringItem> select(const std::vector<SteeringItem>& focus, bool automatic,
                                 const std::vector<SteeringItem>& inProgress, const QSet<QString>& activePaths);

} // namespace tavrin::FocusSelection
