/*
 * Moves the window's end forward to the earliest review due strictly after its start.
 */
#include "Tavrin/ReadModel/TallyWindow.h"

namespace tavrin {

void TallyWindow::takeIn(const SteeringItem& row)
{
    const std::optional<QDateTime> due = row.reviewFallsDue();
    if (due && *due > m_from && (!m_until || *due < *m_until))
        m_until = due;
}

} // namespace tavrin
