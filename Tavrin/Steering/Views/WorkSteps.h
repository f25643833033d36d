#pragma once

// The work steps of one steering row (Mark In Progress, Set or Remove Focus, Not In Progress)
// as the Continuing list's rows and the project page show them, and the project page's buttons
// handed to the store, which checks the same rules again.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Steering/Views/WorkStepButtons.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace tavrin {

class FocusStore;

namespace WorkSteps {

// The places taken in Focus: the In-Progress rows the Focus list names.
int focusedCount(const QStringList& focusPaths, const std::vector<SteeringItem>& items, const QDateTime& now);
// What the buttons of `item` offer with `focused` places taken; the item is in Focus when the
// list holds its exact path.
WorkStepButtons::State state(const SteeringItem& item, const QStringList& focusPaths, int focused,
                             const QDateTime& now);
// A click on `buttons` sets Focus or In Progress of `project` through the store.
void handToStore(WorkStepButtons& buttons, FocusStore& focus, const QUuid& project);
// Takes `step` for `project` through the store, as a list row's action does.
void take(FocusStore& focus, const QUuid& project, WorkStepButtons::Step step);

} // namespace WorkSteps

} // namespace tavrin
