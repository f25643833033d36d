/*
 * Connects the work-step rules to the steering data and the store. state() gathers what
 * WorkStepButtons needs to choose its buttons, while handToStore and take are two ways to the same
 * two store calls, one from widget signals and one from a step value.
 */
#include "Tavrin/Steering/Views/WorkSteps.h"

#include "Tavrin/Steering/FocusLists.h"
#include "Tavrin/Steering/FocusStore.h"

namespace tavrin::WorkSteps {

int focusedCount(const QStringList& focusPaths, const std::vector<SteeringItem>& items, const QDateTime& now)
{
    return int(FocusLists::focus(focusPaths, items, now).size());
}

WorkStepButtons::State state(const SteeringItem& item, const QStringList& focusPaths, int focused, const QDateTime& now)
{
    return {item.inProgress(now), WorkStepButtons::inFocus(focusPaths, item.path), focused};
}

// The store is the receiver, so Qt drops the connections when either side is destroyed and the
// captured reference is not used afterwards.
void handToStore(WorkStepButtons& buttons, FocusStore& focus, const QUuid& project)
{
    QObject::connect(&buttons, &WorkStepButtons::focusRequested, &focus,
                     [&focus, project](bool on) { focus.setFocus(project, on); });
    // The In Progress stamp is written in the background; the rows follow once it is read back.
    QObject::connect(&buttons, &WorkStepButtons::inProgressRequested, &focus,
                     [&focus, project](bool on) { focus.setInProgress(project, on); });
}

void take(FocusStore& focus, const QUuid& project, WorkStepButtons::Step step)
{
    using Step = WorkStepButtons::Step;
    switch (step) {
    case Step::setFocus:
    case Step::removeFocus:
        // Two steps share each call; the comparison makes the flag, true for setFocus and false
        // for removeFocus.
        focus.setFocus(project, step == Step::setFocus);
        return;
    case Step::notInProgress:
    case Step::markInProgress:
        focus.setInProgress(project, step == Step::markInProgress); // runs on; the rows follow
        return;
    }
}

} // namespace tavrin::WorkSteps
