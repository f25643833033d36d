#pragma once

// The projects the developer works on now: those In Progress (a stamp on a project on
// Continue) and the up to three of them in Focus, in the order the user put them there. Pure:
// the steering rows, the Focus list and the moment come in as arguments.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace tavrin::FocusLists {

inline constexpr qsizetype focusLimit = 3;

// The In-Progress items, oldest stamp first; equal stamps by lower-cased name; then as given.
std::vector<SteeringItem> inProgress(const std::vector<SteeringItem>& items, const QDateTime& now);
// The In-Progress items the Focus list names, in its order, the first item winning for a
// shared path; stale paths are passed over; at most three.
std::vector<SteeringItem> focus(const QStringList& paths, const std::vector<SteeringItem>& items, const QDateTime& now);

} // namespace tavrin::FocusLists
