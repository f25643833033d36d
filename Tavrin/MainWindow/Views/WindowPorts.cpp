/*
 * Forwards the goal request to its handler and reports whether one was set.
 */
#include "Tavrin/MainWindow/Views/WindowPorts.h"

namespace tavrin {

bool WindowPorts::askNewGoalForProject(const QUuid& project) const
{
    if (!m_newGoalForProject)
        return false;
    m_newGoalForProject(project);
    return true;
}

} // namespace tavrin
